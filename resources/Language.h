#pragma once
// Which language the window speaks, and the translator that makes it speak it. Japanese is the
// source language: the program's own texts are Japanese and need no translator. Every other
// locale gets English, from marrowcleft_en.qm (resources/i18n/marrowcleft_en.ts, which says how
// a text is added). Installed before the first widget is made; UI thread.
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

class QTranslator;

enum class Language { Japanese, English };

// The language of a locale name ("ja_JP", "en_US", "C"): Japanese for one beginning with "ja".
Language LanguageOfLocale(const QString& name);
// The language an option names: "ja" or "en"; nothing for any other word.
std::optional<Language> LanguageNamed(const QString& word);

enum class LanguageOption { Absent, Taken, Bad };
// Takes "--lang WORD" or "--lang=WORD" off the front of the arguments, so that what follows is
// the file as before, and sets *chosen. Bad when the word is missing or names no language; then
// argc and argv stay as they were.
LanguageOption TakeLanguageOption(int& argc, char** argv, std::optional<Language>* chosen);

// Folders where the program finds its translations: the installed share/marrowcleft/translations
// beside its bin/, then its own folder (a build tree).
QStringList TranslationFolders();
// Loads the texts of `language` into `translator` from the first of `folders` that has them.
// True for Japanese at once (nothing to load); false when no folder holds the English file.
bool LoadLanguage(QTranslator& translator, Language language, const QStringList& folders);
