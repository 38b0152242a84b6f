// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QWidget;
namespace ui {
class FileListBox;
}

// Sets the application up as the program does and registers its windows.
// Call once, from initTestCase.
void startProgramForTests();

// Closes every window and deletes it, and starts the program's random
// generator afresh, so the next case begins as a new run would.
void resetProgram();

// The objectNames of the open windows, sorted.
QStringList openWindowNames();

// Gives each name that has no window registered a bare stand-in window, so a
// button that opens a window not built yet can be followed. Names that have
// their real window keep it.
void registerStandIns(const QStringList& formNames);
// Gives `formName` a bare stand-in window even where its real window exists
// (the browser window, whose engine a navigation test need not load).
void replaceWithStandIn(const QString& formName);

// Chooses the entry `name` of a file list with the mouse, as a user would;
// fails the test when it is not listed.
void chooseFile(ui::FileListBox* list, const QString& name);

// A control of a window by its layout name; the window's own name gives the
// window. A missing control fails the current test and gives null, so callers
// use CONTROL below, which also ends the test function there.
template <class T>
T* control(QWidget* window, const QString& name, const char* file = __builtin_FILE(),
           int line = __builtin_LINE());

// Declares `var` as the control `name` of `window`. When the window has no such
// control the test fails at this line and the (void) function returns.
#define CONTROL(T, var, window, name)                                                                        \
    T* const var = control<T>((window), (name));                                                             \
    if (!var)                                                                                                \
    return

// Clicks a button with the mouse, as a user would. A missing button fails the test.
void clickButton(QWidget* window, const QString& name);

#include <QTest>
#include <QWidget>

template <class T> T* control(QWidget* window, const QString& name, const char* file, int line) {
    T* found = nullptr;
    if (window)
        found = window->objectName() == name ? qobject_cast<T*>(window) : window->findChild<T*>(name);
    if (!found) {
        const QString why = QString("no control %1 of type %2 in %3")
                                .arg(name, T::staticMetaObject.className(),
                                     window ? window->objectName() : QString("a window that is not open"));
        QTest::qFail(qPrintable(why), file, line);
    }
    return found;
}
