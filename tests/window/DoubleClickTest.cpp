#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using test::FormFixture;
using test::TempFolder;

// Qt hands a button the second press of a double-click as a MouseButtonDblClick, which its
// buttons take as one more press, so a double-click is two clicks. On the buttons that start a
// batch or a Single-page rename or delete, the second press is no click of its own; other
// buttons keep Qt's rule.
TEST(DoubleClick, SecondPressClicksNoRenameOrDeleteButton) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    struct Case {
        QPushButton* Form1::*button;
        int clicks;
    };
    const Case cases[] = {
        {&Form1::Command1, 1},     {&Form1::Command7, 1}, {&Form1::Command8, 1},
        {&Form1::singlefileok, 1}, {&Form1::Command6, 1}, {&Form1::settingok, 2},
    };
    for (const Case& c : cases) {
        QPushButton* button = f.form().*c.button;
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        // What a button receives from a double-click in a real window.
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseDClick(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_EQ(clicked.count(), c.clicks) << button->objectName().toStdString();
    }
}
} // namespace
