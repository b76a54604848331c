#include "resources/DialogTemplate.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

#include "divide/DivideDialog.h"
#include "app/PointEdits.h"
#include "join/JoinDialog.h"
#include "markers/FindSilences.h"
#include "markers/SplitAllDialog.h"
#include "tests/dialogs/ModalHelpers.h"
#include "tests/support/MetaChunks.h"
#include "tests/support/UiTestSupport.h"

namespace {

const DialogTemplate* const kTemplates[] = {&ProgressTemplate(), &DivideTemplate(),
                                            &JoinTemplate(),     &CancellableProgressTemplate(),
                                            &SplitAllTemplate(), &SilenceTemplate()};

// Ids are the items' names; items without an id get none; the tab stops follow in template order.
TEST(DialogTemplate, ItemsAreNamedPlacedAndTabbedAsTheTemplateSays) {
    for (const DialogTemplate* t : kTemplates) {
        SCOPED_TRACE(t->id);
        QDialog dialog;
        BuildDialog(dialog, *t);
        QFont font = DialogFont();
        EXPECT_EQ(dialog.size(), DialogUnitsToPixels(font, 0, 0, t->cx, t->cy).size());
        EXPECT_EQ(dialog.objectName(), QString::number(t->id));
        QList<QWidget*> children = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(children.size(), qsizetype(t->items.size()));
        std::vector<QWidget*> stops;
        std::set<int> ids;
        for (size_t i = 0; i < t->items.size(); ++i) {
            const DialogItem& item = t->items[i];
            QWidget* widget = children[qsizetype(i)];
            EXPECT_EQ(widget->objectName(), item.id ? QString::number(item.id) : QString());
            EXPECT_TRUE(item.id == 0 || ids.insert(item.id).second) << item.id;
            // At the template's place; a check box may grow past it to fit, about its middle.
            const QRect place = DialogUnitsToPixels(font, item.x, item.y, item.cx, item.cy);
            if (item.kind == ItemKind::CheckBox) {
                EXPECT_TRUE(widget->geometry().contains(place)) << item.id;
                EXPECT_LE(std::abs(widget->geometry().center().y() - place.center().y()), 1);
            } else {
                EXPECT_EQ(widget->geometry(), place);
            }
            if (item.style & STYLE_TABSTOP) {
                stops.push_back(widget);
            } else {
                EXPECT_FALSE(widget->focusPolicy() & Qt::TabFocus) << item.id;
            }
        }
        for (size_t i = 0; i + 1 < stops.size(); ++i) {
            QWidget* next = stops[i]->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            EXPECT_EQ(next, stops[i + 1]) << i;
        }
    }
    // 9 pt at the usual 96 dpi: a 209-unit-wide dialog is a few hundred pixels, not a sliver.
    QRect progress = DialogUnitsToPixels(DialogFont(), 0, 0, 209, 65);
    EXPECT_GT(progress.width(), 250);
    EXPECT_GT(progress.height(), 80);
}

// Every item lies inside the dialog, every text fits its item (a wrapped one in its lines), a
// check box's mark too, and every character is in the font that draws it (no boxes).
void ExpectTextsFitAndRender(QDialog& dialog) {
    QFontMetrics metrics(dialog.font());
    for (QWidget* widget : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(dialog.rect().contains(widget->geometry())) << widget->objectName().toStdString();
        QString text;
        int room = widget->width();
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height())
                << label->text().toStdString();
            for (QChar c : label->text())
                EXPECT_TRUE(metrics.inFont(c)) << int(c.unicode());
            continue;
        } else if (label) {
            text = label->text();
        } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            text = box->text();
            room -= box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                    box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
            // What the style draws of a check box is its size hint: less cuts the mark's edge.
            EXPECT_LE(box->sizeHint().height(), box->height()) << text.toStdString();
            EXPECT_LE(box->sizeHint().width(), box->width()) << text.toStdString();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = button->text();
            room -= 4;
        }
        SCOPED_TRACE(text.toStdString());
        EXPECT_LE(metrics.horizontalAdvance(text), room);
        if (!text.isEmpty()) {
            EXPECT_LE(metrics.height(), widget->height());
        }
        for (QChar c : text)
            EXPECT_TRUE(metrics.inFont(c)) << int(c.unicode());
    }
}

// The focus starts where the system puts it: on the first tab stop, the first name edit.
class DialogFocusTest : public WindowTest {};

TEST_F(DialogFocusTest, FirstTabStopHasTheFocus) {
    RiffBuilder().Format(1, 2, 44100, 16).DataFrames(44100).WriteTo(Temp("take1.wav"));
    ASSERT_EQ(OpenFileIn(Window(), Temp("take1.wav")), 1);
    QString divideFocus, joinFocus;
    auto focusOf = [](QDialog& dialog) {
        QApplication::processEvents();
        QWidget* focus = dialog.focusWidget();
        return focus ? focus->objectName() : QString();
    };
    WhenModal([&](QDialog& dialog) {
        divideFocus = focusOf(dialog);
        dialog.reject();
    });
    SplitJob job{};
    bool overwrite = false;
    RunDivideDialog(&Window(), Window().session().document, 0, job, &overwrite);
    WhenModal([&](QDialog& dialog) {
        joinFocus = focusOf(dialog);
        dialog.reject();
    });
    DropFiles(Window(), {QString::fromStdString(Temp("take1.wav"))}, {400, 200},
              Qt::ControlModifier);
    EXPECT_EQ(divideFocus, "1021");
    EXPECT_EQ(joinFocus, "1024");
}

// Enter in the name edit presses the default button; Escape cancels, also without a close box.
TEST_F(DialogFocusTest, EnterAcceptsAndEscapeCancels) {
    RiffBuilder().Format(1, 2, 44100, 16).DataFrames(44100).WriteTo(Temp("take1.wav"));
    RiffBuilder().Format(1, 2, 44100, 16).DataFrames(100).WriteTo(Temp("second.wav"));
    ASSERT_EQ(OpenFileIn(Window(), Temp("take1.wav")), 1);
    const Document& doc = Window().session().document;
    std::string second = Temp("second.wav");
    struct Case {
        bool join;
        Qt::Key key;
        int result;
    } cases[] = {{false, Qt::Key_Return, 0}, {false, Qt::Key_Escape, -1},
                 {true, Qt::Key_Return, 0},  {true, Qt::Key_Escape, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.join << " " << c.key);
        WhenModal([&](QDialog& dialog) {
            auto& name = Item<QLineEdit>(dialog, c.join ? 1024 : 1021);
            if (c.join)
                name.setText("joined");
            QTest::keyClick(&name, c.key);
        });
        int result;
        if (c.join) {
            JoinJob job;
            job.secondPath = second.c_str();
            result = RunJoinDialog(&Window(), doc, job);
        } else {
            SplitJob job{};
            job.outputs[0].path = job.firstPathBuffer;
            job.outputs[1].path = job.secondPathBuffer;
            bool overwrite = false;
            result = RunDivideDialog(&Window(), doc, 0, job, &overwrite);
        }
        EXPECT_EQ(result, c.result);
    }
    EXPECT_TRUE(dialogs.messageBoxes.empty());
}

void Shoot(QDialog& dialog, const QString& name) {
    QDir().mkpath("dialog-shots");
    EXPECT_TRUE(dialog.grab().save(QString("dialog-shots/%1.png").arg(name)));
}

// Every text a dialog shows, by item: its objectName (empty for a label without an id) and text.
using ShownTexts = std::vector<std::pair<std::string, std::string>>;
ShownTexts TextsOf(QDialog& dialog) {
    ShownTexts texts{{"title", dialog.windowTitle().toStdString()}};
    for (QWidget* widget : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const std::string name = widget->objectName().toStdString();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts.push_back({name, label->text().toStdString()});
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts.push_back({name, button->text().toStdString()});
    }
    return texts;
}

// What each dialog says in each language, item by item in template order, for a BWF with cue
// points divided at 1.5 s and joined to a plain file.
struct TextRow {
    const char* item;
    const char* japanese;
    const char* english;
};
const TextRow kProgressTexts[] = {
    {"title", "ファイル保存中", "Saving"}, {"1030", "", ""}};
const TextRow kCancellableProgressTexts[] = {
    {"title", "ファイル保存中", "Saving"}, {"1030", "", ""}, {"2", "ｷｬﾝｾﾙ", "Cancel"}};
const TextRow kDivideTexts[] = {
    {"title", "分断", "Divide"},
    {"1", "OK", "OK"},
    {"2", "ｷｬﾝｾﾙ", "Cancel"},
    {"1025", "FOLDER", "Folder…"},
    {"1026", "1st FileName", "First part"},
    {"1027", "2nd FileName", "Second part"},
    {"1028", "Divide Point = 0:01.500", "Divide at 0:01.500"},
    {"1031", "上書き", "Overwrite"},
    {"1033", "削除", "Delete first part"},
    {"1032", "削除", "Delete second part"},
    {"1037", "タイムコードとマーカーを各パートで更新します",
     "Timecode and markers are updated in each part"},
    {"1038", "メタデータをそのまま残す", "Keep metadata as it is"},
};
const TextRow kJoinTexts[] = {
    {"title", "結合", "Join"},
    {"1025", "選択", "Choose…"},
    {"1031", "上書き", "Overwrite"},
    {"1036", "削除", "Delete second file"},
    {"1038", "メタデータをそのまま残す", "Keep metadata as it is"},
    {"1", "結合", "Join"},
    {"2", "ｷｬﾝｾﾙ", "Cancel"},
    {"", "1st File", "First file"},
    {"", "2nd File", "Second file"},
    {"", "Out File", "Output"},
    {"1037", "マーカーを結合ファイルで更新します", "Markers are updated in the joined file"},
};

const TextRow kSplitAllTexts[] = {
    {"title", "すべて分割", "Split all"},
    {"1025", "FOLDER", "Folder…"},
    {"", "名前", "Name"},
    {"", ".wav", ".wav"},
    {"1037", "タイムコードとマーカーを各パートで更新します",
     "Timecode and markers are updated in each part"},
    {"1038", "メタデータをそのまま残す", "Keep metadata as it is"},
    {"1031", "既存のファイルを上書き", "Overwrite existing files"},
    {"1", "OK", "OK"},
    {"2", "ｷｬﾝｾﾙ", "Cancel"},
};
const TextRow kSilenceTexts[] = {
    {"title", "無音を探す", "Find silences"},
    {"", "しきい値 (dBFS)", "Threshold (dBFS)"},
    {"", "最短の長さ (秒)", "Shortest silence (s)"},
    {"1", "OK", "OK"},
    {"2", "ｷｬﾝｾﾙ", "Cancel"},
};

template <size_t N>
void ExpectTexts(QDialog& dialog, const TextRow (&rows)[N], Language language) {
    ShownTexts expected;
    for (const TextRow& row : rows)
        expected.push_back({row.item, language == Language::Japanese ? row.japanese : row.english});
    EXPECT_EQ(TextsOf(dialog), expected);
}

class DialogShotTest : public WindowTest, public testing::WithParamInterface<Language> {};

// Each dialog in each language: its texts as the table says, unclipped, and a picture of it in
// dialog-shots/ to look at.
TEST_P(DialogShotTest, DialogsSayTheirTextsUnclipped) {
    const Language language = GetParam();
    SpokenLanguage spoken(language);
    const QString suffix = language == Language::Japanese ? "-ja" : "-en";
    RiffBuilder()
        .Format(1, 2, 44100, 16)
        .Chunk("bext", BextBody(345600000))
        .DataFrames(44100 * 3)
        .Chunk("cue ", CueBody({PointAt(1, 22050), PointAt(2, 100000)}))
        .WriteTo(Temp("take1.wav"));
    RiffBuilder().Format(1, 2, 44100, 16).DataFrames(100).Chunk("cue ", CueBody({PointAt(1, 50)}))
        .WriteTo(Temp("second.wav"));
    ASSERT_EQ(OpenFileIn(Window(), Temp("take1.wav")), 1);

    QDialog progress;
    BuildDialog(progress, ProgressTemplate());
    progress.show();
    ExpectTexts(progress, kProgressTexts, language);
    ExpectTextsFitAndRender(progress);
    Shoot(progress, "102-progress" + suffix);
    QDialog cancellable;
    BuildDialog(cancellable, CancellableProgressTemplate());
    cancellable.show();
    ExpectTexts(cancellable, kCancellableProgressTexts, language);
    ExpectTextsFitAndRender(cancellable);
    Shoot(cancellable, "102-progress-cancel" + suffix);

    Document& doc = Window().session().document;
    SplitJob job{};
    bool overwrite = false;
    WhenModal([&](QDialog& dialog) {
        ExpectTexts(dialog, kDivideTexts, language);
        ExpectTextsFitAndRender(dialog);
        Shoot(dialog, "104-divide" + suffix);
        dialog.reject();
    });
    RunDivideDialog(&Window(), doc, 66150, job, &overwrite);

    WhenModal([&](QDialog& dialog) {
        ExpectTexts(dialog, kJoinTexts, language);
        ExpectTextsFitAndRender(dialog);
        Shoot(dialog, "110-join" + suffix);
        // Where it stands over the window: its top centre at the drop point.
        QPixmap scene = Window().grab();
        QPainter painter(&scene);
        painter.drawPixmap(dialog.pos() - Window().pos(), dialog.grab());
        painter.end();
        EXPECT_TRUE(scene.save("dialog-shots/110-at-drop-point" + suffix + ".png"));
        Item<QAbstractButton>(dialog, 2).click();
    });
    DropFiles(Window(), {QString::fromStdString(Temp("second.wav"))}, {400, 200},
              Qt::ControlModifier);

    // The file's two markers as points: three parts.
    UseFileMarkersCommand(Window());
    WhenModal([&](QDialog& dialog) {
        ExpectTexts(dialog, kSplitAllTexts, language);
        ExpectTextsFitAndRender(dialog);
        Shoot(dialog, "120-split-all" + suffix);
        dialog.reject();
    });
    SplitAllChoice choice;
    EXPECT_FALSE(RunSplitAllDialog(&Window(), Window().session(), &choice));
    WhenModal([&](QDialog& dialog) {
        ExpectTexts(dialog, kSilenceTexts, language);
        ExpectTextsFitAndRender(dialog);
        Shoot(dialog, "121-find-silences" + suffix);
        dialog.reject();
    });
    FindSilencesCommand(Window());
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogShotTest, testing::ValuesIn(kBothLanguages),
                         [](const auto& info) { return std::string(LanguageName(info.param)); });

}  // namespace
