#include "ui/dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace ui {

namespace {

class QtDialogs : public DialogBackend {
public:
    QString inputBox(const QString& question) override {
        QInputDialog box(QApplication::activeWindow());
        box.setObjectName("InputBox");
        box.setWindowTitle(applicationTitle());
        box.setWindowModality(Qt::ApplicationModal);
        box.setInputMode(QInputDialog::TextInput);
        box.setLabelText(question);
        box.setTextValue(QString());
        if (box.exec() != QDialog::Accepted)
            return QString();
        return box.textValue();
    }

    void messageBox(const QString& text) override {
        QMessageBox box(QApplication::activeWindow());
        box.setObjectName("MessageBox");
        box.setWindowTitle(applicationTitle());
        box.setWindowModality(Qt::ApplicationModal);
        box.setText(text);
        box.setTextFormat(Qt::PlainText);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    }
};

QtDialogs& qtDialogs() {
    static QtDialogs dialogs;
    return dialogs;
}

DialogBackend* current = nullptr;

DialogBackend& backend() { return current ? *current : qtDialogs(); }

} // namespace

QString applicationTitle() { return QStringLiteral("GRX 4.0"); }

QString inputBox(const QString& question) { return backend().inputBox(question); }

void messageBox(const QString& text) { backend().messageBox(text); }

DialogBackend* setDialogBackend(DialogBackend* b) {
    DialogBackend* previous = current;
    current = b;
    return previous;
}

} // namespace ui
