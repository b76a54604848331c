#include "resources/DialogTemplate.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "platform/Dialogs.h"
#include "resources/Texts.h"

namespace {

constexpr DialogItem kProgressItems[] = {
    // The path being written; the dialog names the first one before it shows.
    {1030, ItemKind::Static, nullptr, 10, 10, 185, 8, STYLE_CENTRED},
    {1029, ItemKind::ProgressBar, "Progress1", 10, 40, 185, 15, STYLE_BORDER},
};

// Both languages fit: the check boxes and the metadata line have the room that the longer of
// their Japanese and English texts needs in the dialog font.
constexpr DialogItem kDivideItems[] = {
    {1021, ItemKind::Edit, nullptr, 65, 35, 80, 12, STYLE_AUTOSCROLL | STYLE_TABSTOP},
    {1022, ItemKind::Edit, nullptr, 65, 70, 80, 12, STYLE_AUTOSCROLL | STYLE_TABSTOP},
    {1, ItemKind::PushButton, "OK", 140, 125, 40, 15, STYLE_DEFAULT | STYLE_TABSTOP},
    {2, ItemKind::PushButton, "ｷｬﾝｾﾙ", 185, 125, 40, 15, STYLE_TABSTOP},
    {1024, ItemKind::Edit, nullptr, 5, 10, 175, 12, STYLE_AUTOSCROLL | STYLE_TABSTOP},
    {1025, ItemKind::PushButton, "FOLDER", 185, 10, 40, 11, STYLE_TABSTOP},
    {1026, ItemKind::Static, "1st FileName", 5, 36, 55, 8, STYLE_NONE},
    {1027, ItemKind::Static, "2nd FileName", 5, 71, 55, 8, STYLE_NONE},
    {1028, ItemKind::Static, "time", 5, 55, 140, 8, STYLE_CENTRED},
    {1031, ItemKind::CheckBox, "上書き", 150, 30, 80, 8, STYLE_TABSTOP},
    {1033, ItemKind::CheckBox, "削除", 150, 44, 80, 8, STYLE_TABSTOP},
    {1032, ItemKind::CheckBox, "削除", 150, 71, 80, 10, STYLE_TABSTOP},
    {1037, ItemKind::Static, nullptr, 5, 88, 225, 16, STYLE_WRAP},
    {1038, ItemKind::CheckBox, "メタデータをそのまま残す", 5, 107, 120, 10, STYLE_TABSTOP},
};

constexpr DialogItem kJoinItems[] = {
    {1024, ItemKind::Edit, nullptr, 45, 56, 130, 12, STYLE_AUTOSCROLL | STYLE_TABSTOP},
    {1025, ItemKind::PushButton, "選択", 180, 55, 35, 14, STYLE_TABSTOP},
    {1031, ItemKind::CheckBox, "上書き", 45, 76, 60, 10, STYLE_TABSTOP},
    {1036, ItemKind::CheckBox, "削除", 110, 76, 105, 10, STYLE_TABSTOP},
    {1038, ItemKind::CheckBox, "メタデータをそのまま残す", 45, 109, 120, 10, STYLE_TABSTOP},
    {1, ItemKind::PushButton, "結合", 120, 126, 45, 15, STYLE_DEFAULT | STYLE_TABSTOP},
    {2, ItemKind::PushButton, "ｷｬﾝｾﾙ", 170, 126, 45, 15, STYLE_TABSTOP},
    {1021, ItemKind::Edit, nullptr, 45, 8, 170, 12, STYLE_READONLY},
    {1022, ItemKind::Edit, nullptr, 45, 25, 170, 12, STYLE_READONLY},
    {0, ItemKind::Static, "1st File", 5, 10, 38, 8, STYLE_NONE},
    {0, ItemKind::Static, "2nd File", 5, 27, 38, 8, STYLE_NONE},
    {1023, ItemKind::Edit, nullptr, 45, 42, 170, 12, STYLE_READONLY},
    {0, ItemKind::Static, "Out File", 5, 58, 38, 8, STYLE_NONE},
    {1037, ItemKind::Static, nullptr, 45, 90, 170, 16, STYLE_WRAP},
};

constexpr DialogItem kCancellableProgressItems[] = {
    {1030, ItemKind::Static, nullptr, 10, 10, 185, 8, STYLE_CENTRED},
    {1029, ItemKind::ProgressBar, "Progress1", 10, 30, 185, 15, STYLE_BORDER},
    {2, ItemKind::PushButton, "ｷｬﾝｾﾙ", 155, 52, 40, 15, STYLE_TABSTOP},
};

// The folder and the name template above the parts, the metadata line and the two choices
// below them.
constexpr DialogItem kSplitAllItems[] = {
    {1024, ItemKind::Edit, nullptr, 5, 8, 215, 12, STYLE_AUTOSCROLL | STYLE_TABSTOP},
    {1025, ItemKind::PushButton, "FOLDER", 225, 8, 50, 12, STYLE_TABSTOP},
    {0, ItemKind::Static, "名前", 5, 26, 33, 8, STYLE_NONE},
    {1021, ItemKind::Edit, nullptr, 40, 24, 150, 12, STYLE_AUTOSCROLL | STYLE_TABSTOP},
    {0, ItemKind::Static, ".wav", 193, 26, 25, 8, STYLE_NONE},
    {1040, ItemKind::List, nullptr, 5, 42, 270, 110, STYLE_TABSTOP},
    {1037, ItemKind::Static, nullptr, 5, 156, 270, 16, STYLE_WRAP},
    {1038, ItemKind::CheckBox, "メタデータをそのまま残す", 5, 175, 130, 10, STYLE_TABSTOP},
    {1031, ItemKind::CheckBox, "既存のファイルを上書き", 140, 175, 135, 10, STYLE_TABSTOP},
    {1, ItemKind::PushButton, "OK", 185, 193, 42, 15, STYLE_DEFAULT | STYLE_TABSTOP},
    {2, ItemKind::PushButton, "ｷｬﾝｾﾙ", 233, 193, 42, 15, STYLE_TABSTOP},
};

constexpr DialogItem kSilenceItems[] = {
    {0, ItemKind::Static, "しきい値 (dBFS)", 5, 8, 85, 8, STYLE_NONE},
    {1021, ItemKind::Edit, nullptr, 95, 6, 50, 12, STYLE_AUTOSCROLL | STYLE_TABSTOP},
    {0, ItemKind::Static, "最短の長さ (秒)", 5, 25, 85, 8, STYLE_NONE},
    {1022, ItemKind::Edit, nullptr, 95, 23, 50, 12, STYLE_AUTOSCROLL | STYLE_TABSTOP},
    {1, ItemKind::PushButton, "OK", 55, 44, 42, 15, STYLE_DEFAULT | STYLE_TABSTOP},
    {2, ItemKind::PushButton, "ｷｬﾝｾﾙ", 103, 44, 42, 15, STYLE_TABSTOP},
};

const DialogTemplate kProgress{102, "Progress", "ファイル保存中", 209, 65, false, kProgressItems};
const DialogTemplate kCancellableProgress{102, "Progress", "ファイル保存中", 209, 72, false,
                                          kCancellableProgressItems};
const DialogTemplate kSplitAll{120, "SplitAll", "すべて分割", 280, 213, true, kSplitAllItems};
const DialogTemplate kSilences{121, "Silences", "無音を探す", 150, 64, true, kSilenceItems};
const DialogTemplate kDivide{104, "Divide", "分断", 235, 147, true, kDivideItems};
const DialogTemplate kJoin{110, "Join", "結合", 220, 148, false, kJoinItems};

// The platform's base units: the mean width of the 52 Latin letters, rounded, and the height.
QSize BaseUnits(const QFont& font) {
    QFontMetrics metrics(font);
    int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, metrics.height()};
}

int Scale(int units, int base, int divisor) { return (units * base + divisor / 2) / divisor; }

QWidget* MakeItem(QDialog& dialog, const char* context, const DialogItem& item) {
    const QByteArray id = QByteArray::number(item.id);
    const QString text =
        item.text ? QCoreApplication::translate(context, item.text, id.constData()) : QString();
    switch (item.kind) {
    case ItemKind::Edit: {
        auto* edit = new QLineEdit(&dialog);
        edit->setReadOnly(item.style & STYLE_READONLY);
        return edit;
    }
    case ItemKind::PushButton: {
        auto* button = new QPushButton(text, &dialog);
        button->setAutoDefault(false);
        button->setDefault(item.style & STYLE_DEFAULT);
        return button;
    }
    case ItemKind::Static: {
        auto* label = new QLabel(text, &dialog);
        // A static shows its text as it is; a path is never markup.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment((item.style & STYLE_CENTRED ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignTop);
        label->setWordWrap(item.style & STYLE_WRAP);
        return label;
    }
    case ItemKind::CheckBox:
        return new QCheckBox(text, &dialog);
    case ItemKind::ProgressBar: {
        auto* bar = new QProgressBar(&dialog);
        bar->setTextVisible(false);
        return bar;
    }
    case ItemKind::List: {
        auto* list = new QTreeWidget(&dialog);
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        return list;
    }
    }
    return nullptr;
}

// The item's place in pixels, grown where its text and check mark need more room than the units
// give with this font: taller about the same middle, wider to the right.
QRect FittedPlace(const QWidget& widget, QRect place) {
    if (!qobject_cast<const QCheckBox*>(&widget))
        return place;
    const QSize need = widget.sizeHint();
    if (need.height() > place.height()) {
        const int grow = need.height() - place.height();
        place.adjust(0, -grow / 2, 0, grow - grow / 2);
    }
    if (need.width() > place.width())
        place.setWidth(need.width());
    return place;
}

}  // namespace

const DialogTemplate& ProgressTemplate() { return kProgress; }
const DialogTemplate& DivideTemplate() { return kDivide; }
const DialogTemplate& JoinTemplate() { return kJoin; }
const DialogTemplate& CancellableProgressTemplate() { return kCancellableProgress; }
const DialogTemplate& SplitAllTemplate() { return kSplitAll; }
const DialogTemplate& SilenceTemplate() { return kSilences; }

QFont DialogFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPointSize(9);
    return font;
}

QRect DialogUnitsToPixels(const QFont& font, int x, int y, int cx, int cy) {
    QSize base = BaseUnits(font);
    return QRect(Scale(x, base.width(), 4), Scale(y, base.height(), 8),
                 Scale(cx, base.width(), 4), Scale(cy, base.height(), 8));
}

void BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialogTemplate.closeBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    dialog.setWindowFlags(flags);
    dialog.setWindowTitle(
        QCoreApplication::translate(dialogTemplate.context, dialogTemplate.title));
    dialog.setObjectName(QString::number(dialogTemplate.id));
    QFont font = DialogFont();
    dialog.setFont(font);
    dialog.setFixedSize(DialogUnitsToPixels(font, 0, 0, dialogTemplate.cx, dialogTemplate.cy).size());

    QWidget* previousStop = nullptr;
    for (const DialogItem& item : dialogTemplate.items) {
        QWidget* widget = MakeItem(dialog, dialogTemplate.context, item);
        if (item.id != 0)
            widget->setObjectName(QString::number(item.id));
        widget->setGeometry(
            FittedPlace(*widget, DialogUnitsToPixels(font, item.x, item.y, item.cx, item.cy)));
        if (item.style & STYLE_TABSTOP) {
            widget->setFocusPolicy(Qt::StrongFocus);
            if (previousStop)
                QWidget::setTabOrder(previousStop, widget);
            previousStop = widget;
        } else if (item.kind == ItemKind::Edit) {
            widget->setFocusPolicy(Qt::ClickFocus);
        }
    }
}

namespace {

// The bytes an item was given, kept beside the text that shows them: a path need not be UTF-8,
// and what it shows cannot always be turned back into it.
constexpr const char* kGivenBytes = "givenBytes";
constexpr const char* kShownText = "shownText";

std::string BytesOf(const QWidget& item, const QString& text) {
    if (item.property(kShownText).toString() == text && item.property(kGivenBytes).isValid())
        return item.property(kGivenBytes).toByteArray().toStdString();
    return text.toStdString();
}

}  // namespace

std::string ItemText(QDialog& dialog, int id) {
    if (auto* edit = DialogItemById<QLineEdit>(dialog, id))
        return BytesOf(*edit, edit->text());
    if (auto* label = DialogItemById<QLabel>(dialog, id))
        return BytesOf(*label, label->text());
    return {};
}

void SetItemText(QDialog& dialog, int id, const std::string& text) {
    const QString value = QString::fromStdString(text);
    QWidget* item = nullptr;
    if (auto* edit = DialogItemById<QLineEdit>(dialog, id)) {
        edit->setText(value);
        item = edit;
    } else if (auto* label = DialogItemById<QLabel>(dialog, id)) {
        label->setText(value);
        item = label;
    }
    if (!item)
        return;
    item->setProperty(kGivenBytes, QByteArray::fromStdString(text));
    item->setProperty(kShownText, value);
}

int ItemChecked(QDialog& dialog, int id) {
    auto* box = DialogItemById<QCheckBox>(dialog, id);
    return box && box->isChecked() ? 1 : 0;
}

void ReportFileDialogError(QWidget* owner) {
    uint32_t error = LastDialogError();
    if (error == FNERR_BUFFERTOOSMALL)
        ReportPathTooLong(owner);
    else if (error != 0)
        ShowMessageBox(owner, texts::kSomeError, nullptr, MB_ICONEXCLAMATION);
}

void ReportPathTooLong(QWidget* owner) {
    ShowMessageBox(owner, texts::kPathTooLong, nullptr, MB_ICONEXCLAMATION);
}
