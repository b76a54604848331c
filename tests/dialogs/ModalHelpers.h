#pragma once
// Acting on modal dialogs from inside their own event loop, and finding their items.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "resources/DialogTemplate.h"

// Runs `act` on the modal dialog that is up when the event loop next runs. A dialog that is
// still open 10 s later is ended with -1 and the test fails, so that a test never hangs.
inline void WhenModal(std::function<void(QDialog&)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog is up";
            return;
        }
        QPointer<QDialog> guard(dialog);
        QTimer::singleShot(10000, [guard] {
            if (guard && guard->isVisible()) {
                ADD_FAILURE() << "dialog " << guard->objectName().toStdString() << " left open";
                guard->done(-1);
            }
        });
        act(*dialog);
    });
}

// The item with this id; a missing item ends the test program.
template <class T>
T& Item(QDialog& dialog, int id) {
    T* item = DialogItemById<T>(dialog, id);
    if (!item)
        qFatal("no item %d in dialog %s", id, qPrintable(dialog.objectName()));
    return *item;
}
