<?xml version="1.0" encoding="utf-8"?>
<!--
  The window's English. Japanese is the source language: every text the program shows is written
  in Japanese (or in English where the window always showed English) in the code, and this file
  gives its English. Under a locale that begins with "ja" no translator is loaded and the source
  texts are shown as they are; every other locale, or the option "lang en" on the command line,
  loads the marrowcleft_en.qm that CMake makes of this file (resources/sources.cmake).

  Kept by hand; lupdate cannot see the texts of resources/Texts.h, which have no Qt.
  To give a new text its English, add one message to its context:
    - a text of resources/Texts.h (shown through ShowMessageBox, ShownText or a file dialog):
      context "Texts", the source exactly as in Texts.h ("\n" as a line break);
    - a dialog item: the template's context ("Progress", "Divide", "Join"), with
      <comment>ID</comment> only when one source needs two translations in one dialog;
    - a text of the main window, the metadata line, the status line or the view: its context below.
  The test TranslationTest.EveryJapaneseTextOfTheCoreHasItsEnglish fails for a Japanese text of
  resources/Texts.h that has no message here.
-->
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Texts</name>
    <message><source>ファイルを開けませんでした</source><translation>The file could not be opened</translation></message>
    <message><source>ファイルが見つかりません</source><translation>The file does not exist</translation></message>
    <message><source>ファイルを読み込めません</source><translation>The file cannot be read</translation></message>
    <message><source>読み取り専用のファイルシステムです</source><translation>The filesystem is read-only</translation></message>
    <message><source>この名前は中断記録と一時ファイルのために予約されています</source><translation>This name is reserved for journals and temporary files</translation></message>
    <message><source>そのままにした中断記録があるため書き込めません。記録を移動してください</source><translation>Cannot write: a journal of an interrupted change was left there. Move it away</translation></message>
    <message><source>中断記録を書き込めませんでした</source><translation>The journal of the write could not be written</translation></message>
    <message><source>中断されました</source><translation>Interrupted</translation></message>
    <message><source>変更は完了しましたが、ディスクへの書き込みを確認できませんでした</source><translation>The change is complete, but its writing to disk could not be confirmed</translation></message>
    <message><source>変更は確定しましたが、最後まで終えられませんでした</source><translation>The change is committed but could not be finished</translation></message>
    <message><source>次にこのファイルを開いたときに完了します</source><translation>It is completed the next time this file is opened</translation></message>
    <message><source>元に戻しきれませんでした。次にこのファイルを開いたときに元に戻します</source><translation>It could not be fully undone; it is undone the next time this file is opened</translation></message>
    <message><source>次にこのファイルを開いたときに、完了するか元に戻します</source><translation>It is completed or undone the next time this file is opened</translation></message>
    <message><source>このファイルの中断記録は、このプログラムが書いたものと確かめられないため、使わずにそのまま残しました</source><translation>The journal beside this file could not be confirmed as this program&apos;s own, so it was left as it is and not used</translation></message>
    <message><source>このファイルの中断記録はこのファイルと一致しないため、使わずにそのまま残しました</source><translation>The journal beside this file does not match the file, so it was left as it is and not used</translation></message>
    <message><source>このファイルの中断記録は壊れていて読めないため、そのまま残しました</source><translation>The journal beside this file is damaged and cannot be read, so it was left as it is</translation></message>
    <message><source>中断された変更を完了することも元に戻すこともできませんでした</source><translation>An interrupted change could neither be completed nor undone</translation></message>
    <message><source>ファイル: </source><translation>File: </translation></message>
    <message><source>中断記録: </source><translation>Journal: </translation></message>
    <message><source>このファイル形式には対応していません</source><translation>This file format is not supported</translation></message>
    <message><source>ファイルのフルパス名が長すぎます</source><translation>The file&apos;s full path is too long</translation></message>
    <message><source>何らかのエラーが発生しました</source><translation>Something went wrong</translation></message>
    <message><source>Wavファイル</source><translation>Wave files</translation></message>
    <message><source>Windowの作成に失敗しました</source><translation>The window could not be made</translation></message>
    <message><source>ファイルの保存に失敗しました</source><translation>The file could not be saved</translation></message>
    <message><source>スレッド起動失敗</source><translation>The writing thread could not be started</translation></message>
    <message><source>元ファイルが見つかりません</source><translation>The source file is missing</translation></message>
    <message><source>Wavファイルではありません</source><translation>Not a wave file</translation></message>
    <message><source>ファイルが壊れています（marrowcleft-cli repair で修復できます）</source><translation>The file is damaged (marrowcleft-cli repair can mend it)</translation></message>
    <message><source>開いた後でファイルが変更されました。読み込み直します</source><translation>The file has changed since it was opened. It is read again</translation></message>
    <message><source>ファイルは他のプログラムが使用中です</source><translation>Another program is using the file</translation></message>
    <message><source>出力先が元ファイルと同じです</source><translation>The output is the source file itself</translation></message>
    <message><source>この指定では書き込めません</source><translation>Nothing can be written with these settings</translation></message>
    <message><source>フォルダがありません</source><translation>The folder does not exist</translation></message>
    <message><source>書き込みが許可されていません</source><translation>Writing there is not permitted</translation></message>
    <message><source>ディスクの空きが足りません</source><translation>The disk is full</translation></message>
    <message><source>大きすぎて書き込めません</source><translation>Too large to write</translation></message>
    <message><source>フォーマットが異なります</source><translation>The formats differ</translation></message>
    <message><source>読み書きに失敗しました</source><translation>A read or a write failed</translation></message>
    <message><source>同じ名前のファイルが既にあります</source><translation>A file of that name already exists</translation></message>
    <message><source>書き込んだデータを読み直すと元と一致しません</source><translation>The data written does not match the source when read back</translation></message>
    <message><source>メタデータをその場で書き換えられません。新しいファイルに書き出してください</source><translation>The metadata cannot be rewritten in place. Write new files instead</translation></message>
    <message><source>キャンセルしました</source><translation>Cancelled</translation></message>
    <message><source>このファイルは録音が終わっていないため、データの長さが記録されていません。
分断も結合もできません。marrowcleft-cli repair で修復できます</source><translation>This recording was never finished, so its data length was not written.
It can be neither divided nor joined. marrowcleft-cli repair can mend it</translation></message>
    <message><source>このファイルはデータの長さがファイルの大きさを超えています。
分断も結合もできません。marrowcleft-cli repair で修復できます</source><translation>This file&apos;s data length is larger than the file.
It can be neither divided nor joined. marrowcleft-cli repair can mend it</translation></message>
    <message><source>フォルダ</source><translation>Folders</translation></message>
    <message><source>フォルダの選択</source><translation>Choose a folder</translation></message>
    <message><source>元ファイルと同じ名前は使えません</source><translation>The source file&apos;s own name cannot be used</translation></message>
    <message><source>1stファイルエラー</source><translation>First part</translation></message>
    <message><source>2ndファイルエラー</source><translation>Second part</translation></message>
    <message><source>1stファイルが既に存在しますが、
続行しますか？</source><translation>The first part&apos;s file already exists.
Replace it?</translation></message>
    <message><source>2ndファイルが既に存在しますが、
続行しますか？</source><translation>The second part&apos;s file already exists.
Replace it?</translation></message>
    <message><source>1stファイル</source><translation>First part</translation></message>
    <message><source>2ndファイル</source><translation>Second part</translation></message>
    <message><source>それは意味が無い。</source><translation>Deleting both parts would keep nothing.</translation></message>
    <message><source>結合ファイル名</source><translation>Joined file name</translation></message>
    <message><source>結合元と同じファイル名は使えません</source><translation>The name of a file being joined cannot be used</translation></message>
    <message><source>出力ファイル</source><translation>Output file</translation></message>
    <message><source>出力ファイルは既に存在しますが上書きしますか？</source><translation>The output file already exists. Replace it?</translation></message>
    <message><source>結合が成功しました。2ndファイルを削除します</source><translation>Joined. The second file is deleted now</translation></message>
    <message><source>削除確認</source><translation>Confirm deletion</translation></message>
    <message><source>フォーマットが異なるので結合できません。
このファイルを開きますか？</source><translation>Cannot join: the formats differ.
Open this file instead?</translation></message>
    <message><source>結合不可</source><translation>Cannot join</translation></message>
    <message><source>エラー</source><translation>Error</translation></message>
    <message><source>分割点がありません。M、「マーカーを使う」、「無音を探す…」で加えてください</source><translation>There are no points to split at. Add them with M, Use file markers or Find silences</translation></message>
    <message><source>名前に使えるのは文字と {stem} {n} {label} {start} {time} だけです。フォルダは含められません</source><translation>A name may hold text and {stem}, {n}, {label}, {start} and {time} only, and no folder</translation></message>
    <message><source>書き出すパートが選ばれていません</source><translation>No part is chosen to be written</translation></message>
    <message><source>2 つのパートが同じ名前になります</source><translation>Two parts would have the same name</translation></message>
    <message><source>同じ名前のファイルが既にあります。「既存のファイルを上書き」で置き換えられます</source><translation>A file of that name already exists. Overwrite existing files replaces it</translation></message>
    <message><source>しきい値は 0 以下の dBFS で入力してください（-50 や -50dB）</source><translation>The threshold is a level in dBFS at or below 0 (-50 or -50dB)</translation></message>
    <message><source>最短の長さは秒数で入力してください（0.5 や 1:30）</source><translation>The shortest silence is a length in seconds (0.5 or 1:30)</translation></message>
    <message><source>サンプルを読めません</source><translation>The samples cannot be read</translation></message>
    <message><source>分割点ファイル</source><translation>Point files</translation></message>
    <message><source>分割点の読み込み</source><translation>Import points</translation></message>
    <message><source>分割点の書き出し</source><translation>Export points</translation></message>
    <message><source>分割点ファイルを読めません</source><translation>The point file cannot be read</translation></message>
    <message><source>16 MiB を超えるファイルは分割点ファイルではありません</source><translation>A file larger than 16 MiB is no point file</translation></message>
    <message><source>録音の終わりより後の分割点があります</source><translation>A point lies past the end of the recording</translation></message>
    <message><source>書き出す分割点がありません</source><translation>There are no points to export</translation></message>
    <message><source>キューシートは 1/75 秒単位なので、丸めて書き出した分割点があります</source><translation>A cue sheet holds 75ths of a second: some points were written rounded</translation></message>
    <message><source>この形式の行ではありません</source><translation>This line is not of the file&apos;s format</translation></message>
    <message><source>時刻として読めません</source><translation>This is not a time</translation></message>
    <message><source>複数のファイルを指すキューシートは読めません</source><translation>A cue sheet that names more than one file cannot be read</translation></message>
    <message><source>INDEX 01 のないトラックです</source><translation>This track has no INDEX 01</translation></message>
    <message><source>前のトラックより後に始まっていません</source><translation>This track does not start after the one before it</translation></message>
    <message><source>ラベルの範囲が重なっています</source><translation>Label regions overlap here</translation></message>
</context>
<context>
    <name>Progress</name>
    <message><source>ファイル保存中</source><translation>Saving</translation></message>
    <message><source>無音を探しています</source><translation>Finding silences</translation></message>
    <message><source>ｷｬﾝｾﾙ</source><translation>Cancel</translation></message>
</context>
<context>
    <name>Divide</name>
    <message><source>分断</source><translation>Divide</translation></message>
    <message><source>ｷｬﾝｾﾙ</source><translation>Cancel</translation></message>
    <message><source>FOLDER</source><translation>Folder…</translation></message>
    <message><source>1st FileName</source><translation>First part</translation></message>
    <message><source>2nd FileName</source><translation>Second part</translation></message>
    <message><source>上書き</source><translation>Overwrite</translation></message>
    <message><source>削除</source><comment>1033</comment><translation>Delete first part</translation></message>
    <message><source>削除</source><comment>1032</comment><translation>Delete second part</translation></message>
    <message><source>メタデータをそのまま残す</source><translation>Keep metadata as it is</translation></message>
    <message><source>Divide Point = %1</source><translation>Divide at %1</translation></message>
</context>
<context>
    <name>Join</name>
    <message><source>結合</source><translation>Join</translation></message>
    <message><source>選択</source><translation>Choose…</translation></message>
    <message><source>上書き</source><translation>Overwrite</translation></message>
    <message><source>削除</source><translation>Delete second file</translation></message>
    <message><source>ｷｬﾝｾﾙ</source><translation>Cancel</translation></message>
    <message><source>1st File</source><translation>First file</translation></message>
    <message><source>2nd File</source><translation>Second file</translation></message>
    <message><source>Out File</source><translation>Output</translation></message>
    <message><source>メタデータをそのまま残す</source><translation>Keep metadata as it is</translation></message>
</context>
<context>
    <name>SplitAll</name>
    <message><source>すべて分割</source><translation>Split all</translation></message>
    <message><source>FOLDER</source><translation>Folder…</translation></message>
    <message><source>名前</source><translation>Name</translation></message>
    <message><source>メタデータをそのまま残す</source><translation>Keep metadata as it is</translation></message>
    <message><source>既存のファイルを上書き</source><translation>Overwrite existing files</translation></message>
    <message><source>ｷｬﾝｾﾙ</source><translation>Cancel</translation></message>
    <message><source>ファイル名</source><translation>File name</translation></message>
    <message><source>開始</source><translation>Start</translation></message>
    <message><source>長さ</source><translation>Length</translation></message>
</context>
<context>
    <name>Silences</name>
    <message><source>無音を探す</source><translation>Find silences</translation></message>
    <message><source>しきい値 (dBFS)</source><translation>Threshold (dBFS)</translation></message>
    <message><source>最短の長さ (秒)</source><translation>Shortest silence (s)</translation></message>
    <message><source>ｷｬﾝｾﾙ</source><translation>Cancel</translation></message>
</context>
<context>
    <name>Metadata</name>
    <message><source>タイムコード</source><translation>timecode</translation></message>
    <message><source>サンプル数</source><translation>sample count</translation></message>
    <message><source>MD5チェックサム</source><translation>MD5 checksum</translation></message>
    <message><source>マーカー</source><translation>markers</translation></message>
    <message><source>ループ</source><translation>loops</translation></message>
    <message><source>%1と%2</source><translation>%1 and %2</translation></message>
    <message><source>%1、%2</source><translation>%1, %2</translation></message>
    <message><source>%1を各パートで更新します</source><comment>one</comment><translation>%1 is updated in each part</translation></message>
    <message><source>%1を各パートで更新します</source><comment>more</comment><translation>%1 are updated in each part</translation></message>
    <message><source>%1を結合ファイルで更新します</source><comment>one</comment><translation>%1 is updated in the joined file</translation></message>
    <message><source>%1を結合ファイルで更新します</source><comment>more</comment><translation>%1 are updated in the joined file</translation></message>
</context>
<context>
    <name>Status</name>
    <message><source>%1 を書き込みました</source><translation>Wrote %1</translation></message>
    <message><source>キャンセルしました。何も書き込んでいません。元ファイルはそのままです</source><translation>Cancelled: nothing was written, and the source is as it was</translation></message>
    <message><source>%1、%2</source><comment>last</comment><translation>%1 and %2</translation></message>
    <message><source>%1、%2</source><comment>between</comment><translation>%1, %2</translation></message>
</context>
<context>
    <name>Points</name>
    <message><source>分割点を追加</source><translation>Add point</translation></message>
    <message><source>マーカーを使う</source><translation>Use file markers</translation></message>
    <message><source>無音を探す…</source><translation>Find silences…</translation></message>
    <message><source>読み込み…</source><translation>Import…</translation></message>
    <message><source>書き出し…</source><translation>Export…</translation></message>
    <message><source>すべて分割…</source><translation>Split all…</translation></message>
    <message><source>時刻</source><translation>Time</translation></message>
    <message><source>ラベル</source><translation>Label</translation></message>
    <message><source>長さ</source><translation>Length</translation></message>
    <message><source>このファイルにはマーカーがありません</source><translation>This file has no markers</translation></message>
    <message><source>無音は見つかりませんでした</source><translation>No silence was found</translation></message>
    <message><source>分割点を %1 個加えました</source><translation>Points added: %1</translation></message>
    <message><source>分割点を %1 に書き出しました</source><translation>Points exported to %1</translation></message>
    <message><source>%1 %2 行目: %3</source><translation>%1 line %2: %3</translation></message>
    <message><source>%1 個</source><translation>Points rounded: %1</translation></message>
</context>
<context>
    <name>MainWindow</name>
    <message><source>FILE</source><translation>Open</translation></message>
    <message><source>FPLAY</source><translation>Play</translation></message>
    <message><source>EPLAY</source><translation>Check</translation></message>
    <message><source>STOP</source><translation>Stop</translation></message>
    <message><source>Pickup</source><translation>Pick up</translation></message>
    <message><source>Divide</source><translation>Divide</translation></message>
    <message><source>%1 px/秒</source><translation>%1 px/s</translation></message>
</context>
</TS>
