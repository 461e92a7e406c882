#include "window/Accessibility.h"

#include "widgets/ClassicControls.h"
#include "widgets/DriveList.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>
#include <unordered_map>

namespace {

// The window: Qt gives a plain widget the role of a client area, which AT-SPI reads as a
// "filler"; its name is its caption, as Qt gives a window.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window) {}
};

// A link label: a button named by its text, whose Press does what a click does.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* link)
        : QAccessibleWidget(link, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        // The whole text where the shown one gives way.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<LinkLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction())
            Q_EMIT static_cast<LinkLabel*>(widget())->Click();
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

// The drive list: a combo box named by its accessible name, its value the chosen volume, its
// one child the list it drops down.
class DriveListAccessible : public QAccessibleWidget {
public:
    explicit DriveListAccessible(DriveList* list)
        : QAccessibleWidget(list, QAccessible::ComboBox) {}

    DriveList* list() const { return static_cast<DriveList*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return list()->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == list()->view() ? 0 : -1;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->view()->isVisible();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            // The list's own popup, as a click opens it.
            QComboBox* box = list();
            if (box->view()->isVisible())
                box->hidePopup();
            else
                box->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }
};

// The status line: a status bar whose name is its whole text, whatever it shows of it, and whose
// menu (Undo and Redo) a screen reader can open as the Menu key does.
class StatusLineAccessible : public QAccessibleWidget {
public:
    explicit StatusLineAccessible(StatusLine* line)
        : QAccessibleWidget(line, QAccessible::StatusBar) {}

    StatusLine* line() const { return static_cast<StatusLine*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name || t == QAccessible::Value)
            return line()->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction())
            Q_EMIT line()->ContextMenu(line()->keyboardMenuPosition());
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == showMenuAction())
            return {QStringLiteral("Menu"), QStringLiteral("Shift+F10")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

// A frame: a grouping named by its own title. Qt names a widget without a name of its own after
// the frame it lies in, which gave the keyword mode's frame, inside the extension mode's, that
// frame's title.
class FrameAccessible : public QAccessibleWidget {
public:
    explicit FrameAccessible(QGroupBox* frame)
        : QAccessibleWidget(frame, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QString(static_cast<QGroupBox*>(widget())->title()).remove(QLatin1Char('&'));
        return QAccessibleWidget::text(t);
    }
};

// The name of the tab of `page` in `tabs`, as the tab bar gives it to a screen reader.
QString tabName(QTabWidget* tabs, int page) {
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tabs->tabBar());
    QAccessibleInterface* tab = bar ? bar->child(page) : nullptr;
    return tab ? tab->text(QAccessible::Name) : QString();
}

// The tab strip and each of its pages: panes named by the page shown, and by the page's tab. The
// window's controls lie over the pages, which hold none; Qt reported them as unnamed fillers.
class TabPaneAccessible : public QAccessibleWidget {
public:
    TabPaneAccessible(QWidget* pane, QTabWidget* tabs)
        : QAccessibleWidget(pane, QAccessible::Pane)
        , tabs_(tabs) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && tabs_) {
            const int page = widget() == tabs_ ? tabs_->currentIndex() : tabs_->indexOf(widget());
            return tabName(tabs_, page);
        }
        return QAccessibleWidget::text(t);
    }

private:
    QPointer<QTabWidget> tabs_;
};

// A row of a list: a list item named by its accessible text, showing only while the list shows
// and the row lies in the list's viewport. Qt's own rows report showing whenever they lie inside
// the list's area, hidden list or not.
class ListRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ListRowAccessible(QAbstractItemView* view, int row)
        : view_(view)
        , row_(row) {}

    bool isValid() const override { return view_ && view_->model() && row_ < rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid())
            return {};
        const QModelIndex i = index();
        const QString text = i.data(Qt::AccessibleTextRole).toString();
        return text.isEmpty() ? i.data(Qt::DisplayRole).toString() : text;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = view_->visualRect(index());
        return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const QModelIndex i = index();
        s.selectable = true;
        s.focusable = true;
        if (!view_->isVisible() || !view_->viewport()->rect().intersects(view_->visualRect(i))) {
            s.invisible = true;
            s.offscreen = true;
        }
        if (view_->selectionModel() && view_->selectionModel()->isSelected(i))
            s.selected = true;
        if (view_->hasFocus() && view_->currentIndex() == i)
            s.focused = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    // Press: what a click on the row does.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action != pressAction() || !isValid() || !view_->isEnabled())
            return;
        const QModelIndex i = index();
        view_->setCurrentIndex(i);
        Q_EMIT view_->clicked(i);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int row() const { return row_; }
    const QAbstractItemView* view() const { return view_; }

private:
    int rowCount() const { return view_->model()->rowCount(view_->rootIndex()); }
    QModelIndex index() const { return view_->model()->index(row_, 0, view_->rootIndex()); }

    QPointer<QAbstractItemView> view_;
    int row_;
};

// A file list: a list whose children are its rows, as ListRowAccessible reports them.
class FileListAccessible : public QAccessibleWidget {
public:
    explicit FileListAccessible(QAbstractItemView* view)
        : QAccessibleWidget(view, QAccessible::List) {}
    ~FileListAccessible() override {
        for (const auto& [row, id] : rows_)
            QAccessible::deleteAccessibleInterface(id);
    }

    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(widget()); }

    int childCount() const override {
        return view()->model() ? view()->model()->rowCount(view()->rootIndex()) : 0;
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (const auto found = rows_.find(index); found != rows_.end())
            return QAccessible::accessibleInterface(found->second);
        auto* row = new ListRowAccessible(view(), index);
        rows_.emplace(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* row = dynamic_cast<const ListRowAccessible*>(child);
        return row && row->view() == view() && row->isValid() ? row->row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex i = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return i.isValid() ? child(i.row()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex i = view()->currentIndex();
        return view()->hasFocus() && i.isValid() ? child(i.row()) : nullptr;
    }

private:
    // The rows asked for so far, by row; the accessibility cache owns them.
    mutable std::unordered_map<int, QAccessible::Id> rows_;
};

QAccessibleInterface* interfaceFor(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("Form1"))
        return new WindowAccessible(widget);
    if (className == QLatin1String("LinkLabel"))
        return new LinkAccessible(static_cast<LinkLabel*>(widget));
    if (className == QLatin1String("DriveList"))
        return new DriveListAccessible(static_cast<DriveList*>(widget));
    if (className == QLatin1String("StatusLine"))
        return new StatusLineAccessible(static_cast<StatusLine*>(widget));
    if (className == QLatin1String("Frame"))
        return new FrameAccessible(static_cast<QGroupBox*>(widget));
    if (className == QLatin1String("FileList"))
        return new FileListAccessible(static_cast<QAbstractItemView*>(widget));
    if (className == QLatin1String("QTabWidget"))
        return new TabPaneAccessible(widget, static_cast<QTabWidget*>(widget));
    // A page of a tab strip: a plain widget in the strip's stack.
    if (className == QLatin1String("QWidget") && widget->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                return new TabPaneAccessible(widget, tabs);
    return nullptr;
}

} // namespace

void Accessibility::install() {
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
    (void)installed;
}
