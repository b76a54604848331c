#pragma once
// The words shown for a text the core keeps without Qt (resources/Texts.h): its translation into
// the window's language (context "Texts" of resources/i18n/marrowcleft_en.ts), or the text itself
// where there is none, as in Japanese. UI thread.
#include <QCoreApplication>
#include <QString>

inline QString ShownText(const char* text) {
    return text ? QCoreApplication::translate("Texts", text) : QString();
}
