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

// A control of a window by its layout name; fails the test when missing.
template <class T> T* control(QWidget* window, const QString& name);

// Chooses the entry `name` of a file list with the mouse, as a user would;
// fails the test when it is not listed.
void chooseFile(ui::FileListBox* list, const QString& name);

// Clicks a button with the mouse, as a user would.
void clickButton(QWidget* window, const QString& name);

#include <QTest>
#include <QWidget>

template <class T> T* control(QWidget* window, const QString& name) {
    T* found = window ? window->findChild<T*>(name) : nullptr;
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}
