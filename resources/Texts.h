#pragma once
// Every text the program shows in a message box or a file dialog, named by what it says, so
// that a message is changed in one place and every caller shows the same words. The dialogs'
// own item texts stay with their templates, and a message box's caption when none is given
// ("エラー") with the message box. No Qt here: these are the Japanese source texts, and the
// window shows each in its language (platform/ShownText.h). A new text needs its English in
// context "Texts" of resources/i18n/marrowcleft_en.ts; a language test fails until it has one.
#include "points/TextLines.h"
#include "wave/WaveInfo.h"
#include "write/InPlaceChange.h"
#include "write/WriteResult.h"

namespace texts {

// Opening files.
inline constexpr const char* kUnsupportedFormat = "このファイル形式には対応していません";
inline constexpr const char* kPathTooLong = "ファイルのフルパス名が長すぎます";
inline constexpr const char* kSomeError = "何らかのエラーが発生しました";
inline constexpr const char* kWaveFiles = "Wavファイル";
inline constexpr const char* kWindowFailed = "Windowの作成に失敗しました";
// A file named on the command line that does not open: the first line, then the cause and the
// path ("CAUSE: PATH").
inline constexpr const char* kOpenFailed = "ファイルを開けませんでした";
inline constexpr const char* kFileMissing = "ファイルが見つかりません";
inline constexpr const char* kFileUnreadable = "ファイルを読み込めません";
inline constexpr const char* kNotAWaveFile = "Wavファイルではありません";

// Writing.
inline constexpr const char* kSaveFailed = "ファイルの保存に失敗しました";
inline constexpr const char* kThreadFailed = "スレッド起動失敗";

// Why a write failed: the second line under kSaveFailed, followed by the file's path.
inline const char* CauseText(WriteResult result) {
    switch (result) {
    case WriteResult::Written: return "";
    case WriteResult::SourceMissing: return "元ファイルが見つかりません";
    case WriteResult::NotWave: return "Wavファイルではありません";
    case WriteResult::SourceDamaged:
        return "ファイルが壊れています（marrowcleft-cli repair で修復できます）";
    case WriteResult::SourceChanged: return "開いた後でファイルが変更されました。読み込み直します";
    case WriteResult::SourceInUse:
    case WriteResult::OutputInUse: return "ファイルは他のプログラムが使用中です";
    case WriteResult::OutputIsInput: return "出力先が元ファイルと同じです";
    case WriteResult::BadRequest: return "この指定では書き込めません";
    case WriteResult::FolderMissing: return "フォルダがありません";
    case WriteResult::NotPermitted: return "書き込みが許可されていません";
    case WriteResult::ReadOnlyFilesystem: return "読み取り専用のファイルシステムです";
    case WriteResult::DiskFull: return "ディスクの空きが足りません";
    case WriteResult::TooLarge: return "大きすぎて書き込めません";
    case WriteResult::FormatsDiffer: return "フォーマットが異なります";
    case WriteResult::IoFailed: return "読み書きに失敗しました";
    case WriteResult::OutputExists: return "同じ名前のファイルが既にあります";
    case WriteResult::VerifyFailed: return "書き込んだデータを読み直すと元と一致しません";
    case WriteResult::NeedsNewFiles: return "メタデータをその場で書き換えられません。新しいファイルに書き出してください";
    case WriteResult::ReservedName: return "この名前は中断記録と一時ファイルのために予約されています";
    case WriteResult::JournalLeft: return "そのままにした中断記録があるため書き込めません。記録を移動してください";
    case WriteResult::JournalFailed: return "中断記録を書き込めませんでした";
    case WriteResult::Interrupted: return "中断されました";
    case WriteResult::Cancelled: return "キャンセルしました";
    }
    return "";
}

// After a write that failed once it had begun: the first line when the change is nonetheless
// complete or committed (instead of kSaveFailed), and the line after the cause that says what
// the next open of the file does, followed by its path.
inline constexpr const char* kChangeCompleteUnconfirmed = "変更は完了しましたが、ディスクへの書き込みを確認できませんでした";
inline constexpr const char* kChangeCommittedUnfinished = "変更は確定しましたが、最後まで終えられませんでした";
inline constexpr const char* kFinishedAtNextOpen = "次にこのファイルを開いたときに完了します";
inline constexpr const char* kUndoneAtNextOpen = "元に戻しきれませんでした。次にこのファイルを開いたときに元に戻します";
inline constexpr const char* kSettledAtNextOpen = "次にこのファイルを開いたときに、完了するか元に戻します";

// Opening a file beside which a journal of an interrupted change lies that nothing acted on,
// or whose recovery failed; the file's path and the journal's follow on lines of their own.
inline const char* JournalLeftText(Recovery result) {
    switch (result) {
    case Recovery::Untrusted:
        return "このファイルの中断記録は、このプログラムが書いたものと確かめられないため、使わずにそのまま残しました";
    case Recovery::Stale:
        return "このファイルの中断記録はこのファイルと一致しないため、使わずにそのまま残しました";
    case Recovery::Torn: return "このファイルの中断記録は壊れていて読めないため、そのまま残しました";
    default: return "";
    }
}
inline constexpr const char* kRecoveryFailed = "中断された変更を完了することも元に戻すこともできませんでした";
inline constexpr const char* kFileLabel = "ファイル: ";
inline constexpr const char* kJournalLabel = "中断記録: ";

// Why a damaged document is neither divided nor joined, and how to mend it.
inline const char* DamageText(DataDamage damage) {
    switch (damage) {
    case DataDamage::None: return "";
    case DataDamage::SizeZero:
    case DataDamage::SizeUnset:
    case DataDamage::Ds64Short:
        return "このファイルは録音が終わっていないため、データの長さが記録されていません。\n"
               "分断も結合もできません。marrowcleft-cli repair で修復できます";
    case DataDamage::PastEnd:
        return "このファイルはデータの長さがファイルの大きさを超えています。\n"
               "分断も結合もできません。marrowcleft-cli repair で修復できます";
    }
    return "";
}

// Divide.
inline constexpr const char* kFolders = "フォルダ";
inline constexpr const char* kChooseFolder = "フォルダの選択";
inline constexpr const char* kSameNameAsSource = "元ファイルと同じ名前は使えません";
inline constexpr const char* kFirstFileError = "1stファイルエラー";
inline constexpr const char* kSecondFileError = "2ndファイルエラー";
inline constexpr const char* kFirstFileExists = "1stファイルが既に存在しますが、\n続行しますか？";
inline constexpr const char* kSecondFileExists = "2ndファイルが既に存在しますが、\n続行しますか？";
inline constexpr const char* kFirstFile = "1stファイル";
inline constexpr const char* kSecondFile = "2ndファイル";
inline constexpr const char* kBothDiscarded = "それは意味が無い。";

// Cutting at many points: "Split all", silences, point files.
inline constexpr const char* kNoPointsToSplit =
    "分割点がありません。M、「マーカーを使う」、「無音を探す…」で加えてください";
inline constexpr const char* kBadNameTemplate =
    "名前に使えるのは文字と {stem} {n} {label} {start} {time} だけです。フォルダは含められません";
inline constexpr const char* kNoPartChosen = "書き出すパートが選ばれていません";
inline constexpr const char* kPartsShareAName = "2 つのパートが同じ名前になります";
inline constexpr const char* kPartExists =
    "同じ名前のファイルが既にあります。「既存のファイルを上書き」で置き換えられます";
inline constexpr const char* kBadSilenceLevel =
    "しきい値は 0 以下の dBFS で入力してください（-50 や -50dB）";
inline constexpr const char* kBadSilenceLength =
    "最短の長さは秒数で入力してください（0.5 や 1:30）";
inline constexpr const char* kCannotReadSamples = "サンプルを読めません";
inline constexpr const char* kPointFiles = "分割点ファイル";
inline constexpr const char* kImportPoints = "分割点の読み込み";
inline constexpr const char* kExportPoints = "分割点の書き出し";
inline constexpr const char* kPointFileUnreadable = "分割点ファイルを読めません";
inline constexpr const char* kPointFileTooLarge = "16 MiB を超えるファイルは分割点ファイルではありません";
inline constexpr const char* kPointPastEnd = "録音の終わりより後の分割点があります";
inline constexpr const char* kNoPointsToExport = "書き出す分割点がありません";
inline constexpr const char* kPointsRounded =
    "キューシートは 1/75 秒単位なので、丸めて書き出した分割点があります";

// Why a point file was refused, after its line number.
inline const char* PointFileFaultText(PointFileFault fault) {
    switch (fault) {
    case PointFileFault::None: return "";
    case PointFileFault::BadLine: return "この形式の行ではありません";
    case PointFileFault::BadTime: return "時刻として読めません";
    case PointFileFault::SeveralFiles: return "複数のファイルを指すキューシートは読めません";
    case PointFileFault::NoIndex: return "INDEX 01 のないトラックです";
    case PointFileFault::OutOfOrder: return "前のトラックより後に始まっていません";
    case PointFileFault::Overlap: return "ラベルの範囲が重なっています";
    }
    return "";
}

// Join.
inline constexpr const char* kJoinFileName = "結合ファイル名";
inline constexpr const char* kSameNameAsSources = "結合元と同じファイル名は使えません";
inline constexpr const char* kOutputFile = "出力ファイル";
inline constexpr const char* kOutputExists = "出力ファイルは既に存在しますが上書きしますか？";
inline constexpr const char* kJoinedDeleteSecond = "結合が成功しました。2ndファイルを削除します";
inline constexpr const char* kConfirmDelete = "削除確認";
inline constexpr const char* kFormatsDiffer = "フォーマットが異なるので結合できません。\nこのファイルを開きますか？";
inline constexpr const char* kCannotJoin = "結合不可";

}  // namespace texts
