#include "resources/Language.h"

#include <QCoreApplication>
#include <QTranslator>
#include <cstring>

Language LanguageOfLocale(const QString& name) {
    return name.startsWith(QStringLiteral("ja")) ? Language::Japanese : Language::English;
}

std::optional<Language> LanguageNamed(const QString& word) {
    if (word == QStringLiteral("ja"))
        return Language::Japanese;
    if (word == QStringLiteral("en"))
        return Language::English;
    return std::nullopt;
}

LanguageOption TakeLanguageOption(int& argc, char** argv, std::optional<Language>* chosen) {
    if (argc < 2)
        return LanguageOption::Absent;
    constexpr const char* kOption = "--lang";
    constexpr size_t kOptionLength = 6;
    const char* first = argv[1];
    int taken;
    const char* word;
    if (std::strcmp(first, kOption) == 0) {
        if (argc < 3)
            return LanguageOption::Bad;
        word = argv[2];
        taken = 2;
    } else if (std::strncmp(first, kOption, kOptionLength) == 0 && first[kOptionLength] == '=') {
        word = first + kOptionLength + 1;
        taken = 1;
    } else {
        return LanguageOption::Absent;
    }
    const std::optional<Language> language = LanguageNamed(QString::fromUtf8(word));
    if (!language)
        return LanguageOption::Bad;
    *chosen = language;
    for (int i = 1; i + taken <= argc; ++i)
        argv[i] = argv[i + taken];  // argv[argc] is null and moves along
    argc -= taken;
    return LanguageOption::Taken;
}

QStringList TranslationFolders() {
    const QString program = QCoreApplication::applicationDirPath();
    return {program + QStringLiteral("/../share/marrowcleft/translations"), program};
}

bool LoadLanguage(QTranslator& translator, Language language, const QStringList& folders) {
    if (language == Language::Japanese)
        return true;
    for (const QString& folder : folders)
        if (translator.load(QStringLiteral("marrowcleft_en"), folder))
            return true;
    return false;
}
