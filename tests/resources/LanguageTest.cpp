#include "resources/Language.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "divide/DivideDialog.h"
#include "platform/ShownText.h"
#include "tests/dialogs/ModalHelpers.h"
#include "tests/support/UiTestSupport.h"

namespace {

TEST(Language, JapaneseOnlyForAJapaneseLocale) {
    const struct {
        const char* locale;
        Language language;
    } cases[] = {{"ja_JP", Language::Japanese}, {"ja", Language::Japanese},
                 {"en_US", Language::English},  {"C", Language::English},
                 {"de_DE", Language::English},  {"", Language::English}};
    for (const auto& c : cases)
        EXPECT_EQ(LanguageOfLocale(QString::fromLatin1(c.locale)), c.language) << c.locale;
}

// --lang comes off the front, so that the rest is the file as the window takes it whole.
TEST(Language, TheOptionIsTakenOffTheArguments) {
    const struct {
        std::vector<std::string> arguments;
        LanguageOption result;
        std::optional<Language> chosen;
        std::vector<std::string> left;
    } cases[] = {
        {{"--lang", "en", "take 1.wav"}, LanguageOption::Taken, Language::English, {"take 1.wav"}},
        {{"--lang=ja", "a.wav"}, LanguageOption::Taken, Language::Japanese, {"a.wav"}},
        {{"--lang", "ja"}, LanguageOption::Taken, Language::Japanese, {}},
        {{"a.wav", "--lang", "en"}, LanguageOption::Absent, std::nullopt, {"a.wav", "--lang", "en"}},
        {{"--language.wav"}, LanguageOption::Absent, std::nullopt, {"--language.wav"}},
        {{}, LanguageOption::Absent, std::nullopt, {}},
        {{"--lang"}, LanguageOption::Bad, std::nullopt, {"--lang"}},
        {{"--lang", "de", "a.wav"}, LanguageOption::Bad, std::nullopt, {"--lang", "de", "a.wav"}},
        {{"--lang="}, LanguageOption::Bad, std::nullopt, {"--lang="}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> storage{"marrowcleft"};
        storage.insert(storage.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        for (std::string& a : storage) argv.push_back(a.data());
        argv.push_back(nullptr);
        int argc = int(storage.size());
        std::optional<Language> chosen;
        SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments[0]);
        EXPECT_EQ(TakeLanguageOption(argc, argv.data(), &chosen), c.result);
        EXPECT_EQ(chosen, c.chosen);
        ASSERT_EQ(argc, int(c.left.size()) + 1);
        for (int i = 1; i < argc; ++i) EXPECT_EQ(argv[size_t(i)], c.left[size_t(i - 1)]);
        EXPECT_EQ(argv[size_t(argc)], nullptr);
    }
}

// The string literals of C++ source text, adjacent ones joined and escapes read, comments and
// character literals passed over.
std::vector<std::string> StringLiterals(const std::string& source) {
    std::vector<std::string> literals;
    bool joinNext = false;
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
        } else if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i) + 1;
        } else if (c == '\'') {
            for (++i; i < source.size() && source[i] != '\''; ++i)
                if (source[i] == '\\') ++i;
        } else if (c == '"') {
            std::string text;
            for (++i; i < source.size() && source[i] != '"'; ++i) {
                if (source[i] == '\\' && i + 1 < source.size()) {
                    const char e = source[++i];
                    text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    text += source[i];
                }
            }
            if (joinNext) literals.back() += text;
            else literals.push_back(text);
            joinNext = true;
            continue;
        } else if (c == ' ' || c == '\n' || c == '\t') {
            continue;
        }
        joinNext = false;
    }
    return literals;
}

bool HasJapanese(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80) return true;
    return false;
}

// A Japanese text added to the core's table without its English would reach an English user
// in Japanese: each has a message in the "Texts" context of marrowcleft_en.ts.
TEST(Language, EveryJapaneseTextOfTheCoreHasItsEnglish) {
    QFile file(QStringLiteral(MARROWCLEFT_SOURCE_DIR "/resources/Texts.h"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<std::string> literals = StringLiterals(file.readAll().toStdString());
    SpokenLanguage english(Language::English);
    int japanese = 0;
    for (const std::string& text : literals) {
        if (!HasJapanese(text)) continue;
        ++japanese;
        const QString shown = ShownText(text.c_str());
        EXPECT_NE(shown, QString::fromStdString(text)) << "no English for \"" << text << "\"";
        EXPECT_FALSE(HasJapanese(shown.toStdString())) << text;
    }
    // The table as it stands has a few dozen; a reader that found none would pass anything.
    EXPECT_GT(japanese, 40);
    EXPECT_EQ(ShownText("エラー"), "Error");
}

TEST(Language, JapaneseShowsTheSourceTextsAsTheyAre) {
    SpokenLanguage japanese(Language::Japanese);
    EXPECT_EQ(ShownText("このファイル形式には対応していません"),
              QString::fromUtf8("このファイル形式には対応していません"));
    SpokenLanguage english(Language::English);
    EXPECT_EQ(ShownText("このファイル形式には対応していません"), "This file format is not supported");
}

class MessagesTest : public WindowTest, public testing::WithParamInterface<Language> {
protected:
    const char* Say(const char* japanese, const char* english) const {
        return GetParam() == Language::Japanese ? japanese : english;
    }
};

// What the user reads in the message boxes of a few flows, in each language: a text of the
// core's table as it is, its caption, and a message composed of two texts and a path.
TEST_P(MessagesTest, FlowsTellTheUserInTheWindowsLanguage) {
    SpokenLanguage spoken(GetParam());
    RiffBuilder().Format(1, 2, 8000, 16).DataFrames(24000).WriteTo(Temp("take1.wav"));
    RiffBuilder().Format(1, 1, 8000, 16).DataFrames(100).WriteTo(Temp("mono.wav"));
    RiffBuilder().Format(2, 2, 8000, 4).DataFrames(100).WriteTo(Temp("adpcm.wav"));
    ASSERT_EQ(OpenFileIn(Window(), Temp("take1.wav")), 1);

    dialogs.AnswerMessageBox(IDNO);
    DropFiles(Window(), {QString::fromStdString(Temp("mono.wav"))}, {300, 200}, Qt::ControlModifier);
    EXPECT_EQ(OpenFileIn(Window(), Temp("adpcm.wav")), 0);
    Window().session().region.regionStart = 8000;
    WhenModal([&](QDialog& dialog) {
        Item<QLineEdit>(dialog, 1024).setText(QString::fromStdString(Temp("missing/")));
        Item<QPushButton>(dialog, 1).click();
    });
    DivideCommand(Window());

    ASSERT_EQ(dialogs.messageBoxes.size(), 3u);
    EXPECT_EQ(dialogs.messageBoxes[0].text,
              Say("フォーマットが異なるので結合できません。\nこのファイルを開きますか？",
                  "Cannot join: the formats differ.\nOpen this file instead?"));
    EXPECT_EQ(dialogs.messageBoxes[0].caption, Say("結合不可", "Cannot join"));
    EXPECT_EQ(dialogs.messageBoxes[1].text,
              Say("このファイル形式には対応していません", "This file format is not supported"));
    EXPECT_TRUE(dialogs.messageBoxes[1].nullCaption);
    EXPECT_EQ(dialogs.messageBoxes[2].text,
              std::string(Say("ファイルの保存に失敗しました\nフォルダがありません",
                              "The file could not be saved\nThe folder does not exist")) +
                  ": " + Temp("missing/take1a.wav"));
}

INSTANTIATE_TEST_SUITE_P(Languages, MessagesTest, testing::ValuesIn(kBothLanguages),
                         [](const auto& info) { return std::string(LanguageName(info.param)); });

}  // namespace
