#pragma once
// The dialog templates (progress 102, divide 104, join 110, and the points' dialogs) as data, and
// the builder that turns one into a QDialog's children at run time. Positions and sizes are in
// dialog units and are converted with the dialog font's metrics. UI thread only.
#include <QDialog>
#include <QFont>
#include <QRect>
#include <span>
#include <string>

enum class ItemKind { Edit, PushButton, Static, CheckBox, ProgressBar, List };

// Style flags of an item.
enum ItemStyle : unsigned {
    STYLE_NONE = 0,
    STYLE_TABSTOP = 0x1,
    STYLE_AUTOSCROLL = 0x2,
    STYLE_READONLY = 0x4,
    STYLE_CENTRED = 0x8,
    STYLE_BORDER = 0x10,
    STYLE_DEFAULT = 0x20,  // the default push button (Enter)
    STYLE_WRAP = 0x40,     // a static whose text breaks into lines at words
};
// A List is a list of rows in columns, each row with a check box (QTreeWidget).

struct DialogItem {
    int id;            // 0: no id (the item gets no objectName)
    ItemKind kind;
    const char* text;  // null: none
    int x, y, cx, cy;  // dialog units
    unsigned style;    // ItemStyle bits
};

struct DialogTemplate {
    int id;
    const char* context;  // where its texts are translated (resources/i18n/marrowcleft_en.ts)
    const char* title;
    int cx, cy;     // client size in dialog units
    bool closeBox;  // system menu with a close box
    std::span<const DialogItem> items;  // template order, which is also the tab order
};

const DialogTemplate& ProgressTemplate();  // 102
const DialogTemplate& DivideTemplate();    // 104
const DialogTemplate& JoinTemplate();      // 110
// 102 with a Cancel button (2) under the bar, for a write or a scan that can be cancelled.
const DialogTemplate& CancellableProgressTemplate();
const DialogTemplate& SplitAllTemplate();  // 120: "Split all"
const DialogTemplate& SilenceTemplate();   // 121: "Find silences"

// The dialogs' font: "MS PGothic" where it exists, else a proportional Japanese gothic, 9 pt.
QFont DialogFont();

// Dialog units to pixels for `font`, as the original platform does: x × average character
// width ÷ 4, y × character height ÷ 8, each rounded.
QRect DialogUnitsToPixels(const QFont& font, int x, int y, int cx, int cy);

// Gives `dialog` the template's title, font, fixed client size, window flags and items, their
// texts in the window's language: translated in the template's context, an item's with its id in
// decimal as the disambiguation (needed only where one text has two translations). Each item's
// objectName is its id in decimal. A check box whose mark and text need more room than
// its units give with this font grows to fit, about the same middle. Signals are left to the
// caller.
void BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate);

// The item of `dialog` with this id, or null.
template <class T>
T* DialogItemById(QDialog& dialog, int id) {
    return dialog.findChild<T*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

// The text of edit or label `id` as bytes, and setting it from bytes. While the item still shows
// what it was given, its text is the bytes it was given, whether or not they are UTF-8; text the
// user has typed is UTF-8.
std::string ItemText(QDialog& dialog, int id);
void SetItemText(QDialog& dialog, int id, const std::string& text);
// 1 when check box `id` is checked, else 0.
int ItemChecked(QDialog& dialog, int id);

// After a file dialog that did not deliver a path: tells the user why, unless they cancelled.
void ReportFileDialogError(QWidget* owner);
// The message for a composed path that does not fit in a path buffer.
void ReportPathTooLong(QWidget* owner);
