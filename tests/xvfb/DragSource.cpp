// A small program that drags the paths it is given, as a file manager does: a press on its
// window starts a drag of those paths as file: URLs (the exact bytes of each name, percent-
// encoded), let go wherever the pointer is released. It ends once the drag is over, with status
// 0 when the target took the drop and 1 when nothing did.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

namespace {

class Source : public QWidget {
public:
    explicit Source(QList<QUrl> urls)
        : urls_(std::move(urls)) {
        setWindowTitle(QStringLiteral("drag source"));
        resize(120, 80);
    }

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(urls_);
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::LinkAction);
        QCoreApplication::exit(done == Qt::IgnoreAction ? 1 : 0);
    }

private:
    QList<QUrl> urls_;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        // A path, or an address of its own (https://...).
        urls.append(arg.startsWith('/') ? QUrl(QStringLiteral("file://") +
                                               QString::fromLatin1(arg.toPercentEncoding("/")))
                                        : QUrl(QString::fromUtf8(arg)));
    }
    Source source(urls);
    source.move(600, 400);
    source.show();
    return QApplication::exec();
}
