#pragma once
// Every text the program shows in a message box or a file dialog, named by what it says, so
// that a message is changed in one place and every caller shows the same words. The dialogs'
// own item texts stay with their templates, and a message box's caption when none is given
// ("エラー") with the message box. No Qt here: these are the Japanese source texts, and the
// window shows each in its language (platform/ShownText.h). A new text needs its English in
// context "Texts" of resources/i18n/marrowcleft_en.ts; a language test fails until it has one.
#include "wave/WaveInfo.h"
#include "wave/WriteResult.h"

namespace texts {

// Opening files.
inline constexpr const char* kUnsupportedFormat = "このファイル形式には対応していません";
inline constexpr const char* kPathTooLong = "ファイルのフルパス名が長すぎます";
inline constexpr const char* kSomeError = "何らかのエラーが発生しました";
inline constexpr const char* kWaveFiles = "Wavファイル";
inline constexpr const char* kWindowFailed = "Windowの作成に失敗しました";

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
    case WriteResult::DiskFull: return "ディスクの空きが足りません";
    case WriteResult::TooLarge: return "大きすぎて書き込めません";
    case WriteResult::FormatsDiffer: return "フォーマットが異なります";
    case WriteResult::IoFailed: return "読み書きに失敗しました";
    case WriteResult::OutputExists: return "同じ名前のファイルが既にあります";
    case WriteResult::VerifyFailed: return "書き込んだデータを読み直すと元と一致しません";
    case WriteResult::NeedsNewFiles: return "メタデータをその場で書き換えられません。新しいファイルに書き出してください";
    case WriteResult::Cancelled: return "キャンセルしました";
    }
    return "";
}

// Why a damaged document is neither divided nor joined, and how to mend it.
inline const char* DamageText(DataDamage damage) {
    switch (damage) {
    case DataDamage::None: return "";
    case DataDamage::SizeZero:
    case DataDamage::SizeUnset:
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
