#include "dialogs/MetadataLine.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QStringList>

#include "resources/DialogTemplate.h"

namespace {

QString Tr(const char* text, const char* disambiguation = nullptr) {
    return QCoreApplication::translate("Metadata", text, disambiguation);
}

// The kinds as nouns; markers and loops are many things, the others one.
QStringList UpdatedKinds(const FixupPreview& p) {
    QStringList kinds;
    if (p.timecode) kinds << Tr("タイムコード");
    if (p.sampleCount) kinds << Tr("サンプル数");
    if (p.checksum) kinds << Tr("MD5チェックサム");
    if (p.markers) kinds << Tr("マーカー");
    if (p.loops) kinds << Tr("ループ");
    return kinds;
}

// "a", "a と b", "a、b と c" in the window's language.
QString Listed(const QStringList& kinds) {
    QString list = kinds.front();
    for (qsizetype i = 1; i < kinds.size(); ++i)
        list = (i + 1 == kinds.size() ? Tr("%1と%2") : Tr("%1、%2")).arg(list, kinds[i]);
    return list;
}

}  // namespace

QString MetadataLine(const FixupPreview& preview, UpdatedIn where) {
    const QStringList kinds = UpdatedKinds(preview);
    if (kinds.isEmpty())
        return {};
    // English says "is" of one thing and "are" of more; Japanese says the same of both.
    const bool many = kinds.size() > 1 || preview.markers || preview.loops;
    const char* number = many ? "more" : "one";
    const QString sentence = where == UpdatedIn::EachPart ? Tr("%1を各パートで更新します", number)
                                                          : Tr("%1を結合ファイルで更新します", number);
    QString line = sentence.arg(Listed(kinds));
    line[0] = line[0].toUpper();
    return line;
}

void ShowMetadataChoice(QDialog& dialog, const FixupPreview& preview, UpdatedIn where) {
    DialogItemById<QLabel>(dialog, kMetadataLineId)->setText(MetadataLine(preview, where));
    QCheckBox* keep = DialogItemById<QCheckBox>(dialog, kKeepMetadataId);
    keep->setChecked(false);
    keep->setEnabled(preview.Any());
}

bool MetadataFixChosen(QDialog& dialog) { return ItemChecked(dialog, kKeepMetadataId) == 0; }
