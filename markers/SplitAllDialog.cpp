#include "markers/SplitAllDialog.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "app/Session.h"
#include "dialogs/MetadataLine.h"
#include "platform/Dialogs.h"
#include "platform/PathText.h"
#include "platform/ShownText.h"
#include "resources/DialogTemplate.h"
#include "resources/Texts.h"
#include "view/TimeText.h"
#include "write/FixupPreview.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("SplitAll", text); }

constexpr const char* kDefaultName = "{stem}-{n}";
enum PartColumn { NameColumn, StartColumn, LengthColumn };

QString TimeOf(uint64_t frames, uint32_t rate) {
    char text[32];
    FormatTimeText(text, sizeof text, uint32_t(frames), rate);
    return QString::fromLatin1(text);
}

// The message for a refusal, with the file it is about on a line of its own.
const char* RefusalText(SplitAllRefusal refusal) {
    switch (refusal) {
    case SplitAllRefusal::None: return "";
    case SplitAllRefusal::NoPoints: return texts::kNoPointsToSplit;
    case SplitAllRefusal::BadTemplate: return texts::kBadNameTemplate;
    case SplitAllRefusal::FolderMissing: return texts::CauseText(WriteResult::FolderMissing);
    case SplitAllRefusal::NoPartChosen: return texts::kNoPartChosen;
    case SplitAllRefusal::PathTooLong: return texts::kPathTooLong;
    case SplitAllRefusal::IsSource: return texts::kSameNameAsSource;
    case SplitAllRefusal::SameName: return texts::kPartsShareAName;
    case SplitAllRefusal::Exists: return texts::kPartExists;
    }
    return "";
}

}  // namespace

SplitAllDialog::SplitAllDialog(QWidget* owner, const Session& session, SplitAllChoice& choice)
    : QDialog(owner), session_(session), choice_(choice) {
    BuildDialog(*this, SplitAllTemplate());
    const Document& doc = session.document;
    SetItemText(*this, ID_SPLITALL_FOLDER, FolderOf(doc.path));
    SetItemText(*this, ID_SPLITALL_NAME, kDefaultName);
    parts_ = DialogItemById<QTreeWidget>(*this, ID_SPLITALL_PARTS);
    parts_->setHeaderLabels({Tr("ファイル名"), Tr("開始"), Tr("長さ")});
    parts_->header()->setStretchLastSection(false);
    parts_->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    ShowParts();
    const std::vector<uint64_t> cuts = CutFrames(session.points.list.points, doc.totalFrames);
    ShowMetadataChoice(*this, PreviewSplit(doc.path, cuts), UpdatedIn::EachPart);
    connect(DialogItemById<QLineEdit>(*this, ID_SPLITALL_NAME), &QLineEdit::textChanged, this,
            [this] { ShowParts(); });
    const auto click = [this](int id, auto handler) {
        connect(DialogItemById<QPushButton>(*this, id), &QPushButton::clicked, this, handler);
    };
    click(ID_SPLITALL_OK, [this] { Accept(); });
    click(ID_SPLITALL_CANCEL, [this] { done(-1); });
    click(ID_SPLITALL_FOLDERBUTTON, [this] { PickFolder(); });
}

// One row a part, named by the template as it is now; the check boxes stay as the user left them.
void SplitAllDialog::ShowParts() {
    const std::string nameTemplate = NameTemplateOf(ItemText(*this, ID_SPLITALL_NAME));
    const std::vector<NamedPart> parts = SplitAllParts(session_, nameTemplate);
    const uint32_t rate = session_.document.rate;
    for (size_t i = 0; i < parts.size(); ++i) {
        QTreeWidgetItem* row = parts_->topLevelItem(int(i));
        if (!row) {
            row = new QTreeWidgetItem(parts_);
            row->setCheckState(NameColumn, Qt::Checked);
        }
        row->setText(NameColumn, QString::fromStdString(parts[i].name));
        row->setText(StartColumn, TimeOf(parts[i].firstFrame, rate));
        row->setText(LengthColumn, TimeOf(parts[i].endFrame - parts[i].firstFrame, rate));
    }
}

void SplitAllDialog::PickFolder() {
    char buffer[kPathBufferBytes];
    CopyPath(buffer, ItemText(*this, ID_SPLITALL_FOLDER) + NameOf(session_.document.path));
    const FileDialogRequest request{.owner = this, .buffer = buffer, .bufferSize = sizeof buffer,
                                    .filterName = texts::kFolders, .filterPattern = "*.*",
                                    .title = texts::kChooseFolder, .flags = OFN_HIDEREADONLY};
    if (ShowOpenFileDialog(request))
        SetItemText(*this, ID_SPLITALL_FOLDER, FolderOf(buffer));
    else
        ReportFileDialogError(this);
}

SplitAllRequest SplitAllDialog::Request() {
    SplitAllRequest request{.folder = ItemText(*this, ID_SPLITALL_FOLDER),
                            .name = ItemText(*this, ID_SPLITALL_NAME),
                            .kept = {},
                            .overwrite = ItemChecked(*this, ID_SPLITALL_OVERWRITE) != 0};
    for (int i = 0; i < parts_->topLevelItemCount(); ++i)
        request.kept.push_back(parts_->topLevelItem(i)->checkState(NameColumn) == Qt::Checked);
    return request;
}

void SplitAllDialog::Accept() {
    const SplitAllRequest request = Request();
    SplitAllCheck check = CheckSplitAll(session_, request);
    if (check.refusal != SplitAllRefusal::None) {
        // Translated before the path is added: the whole text is in no table.
        std::string text = ShownText(RefusalText(check.refusal)).toStdString();
        if (!check.path.empty()) text += "\n" + check.path;
        ShowMessageBox(this, text.c_str(), nullptr, MB_ICONEXCLAMATION);
        return;
    }
    choice_.parts = std::move(check.parts);
    choice_.fixMetadata = MetadataFixChosen(*this);
    choice_.overwrite = request.overwrite;
    done(0);
}

bool RunSplitAllDialog(QWidget* owner, const Session& session, SplitAllChoice* choice) {
    SplitAllDialog dialog(owner, session, *choice);
    return dialog.exec() == 0;
}
