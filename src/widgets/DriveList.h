#pragma once

#include <QComboBox>
#include <vector>

class Volumes;

// The volumes the user can browse. Change is raised, nested inside the assignment, whenever the
// selected volume changes, whether the user picked it or the program set Drive.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(Volumes& volumes, QWidget* parent = nullptr);

    // The selected volume's text: its mount point, then " [label]" when it has one.
    QString Drive() const;
    // Selects the volume whose drive text `text` is: its mount point, alone or followed by a
    // label in brackets (the label may have changed). False when no volume has that mount point.
    [[nodiscard]] bool setDrive(const QString& text);
    // Selects the volume mounted at `mountPoint` without raising Change; the volumes are read
    // again only when the list does not hold it yet (one mounted since).
    void showVolume(const QByteArray& mountPoint);

Q_SIGNALS:
    void Change();

protected:
    void showPopup() override;

private:
    void reload();

    Volumes& volumes_;
    std::vector<QByteArray> mountPoints_;
};
