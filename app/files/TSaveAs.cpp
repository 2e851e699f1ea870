#include "TSaveAs.h"

#include "TSaveDialog.h"

void TSaveAs::InProgramWords(TSaveDialog &Dialog, const String &Title)
{
    Dialog.Title = Title;
    Dialog.LookInLabel = "查找范围：";
    Dialog.FileNameLabel = "文件名：";
    Dialog.FileTypeLabel = "保存类型：";
    Dialog.SaveButton = "保存";
    Dialog.CancelButton = "取消";
    Dialog.Language = "zh_CN";
    Dialog.ReplaceQuestion = "%s 已存在，要替换它吗？";
}

String TSaveAs::BesideData(const String &Data, const String &Extension, const String &Stem)
{
    if (Data.empty()) return Stem + Extension;
    const auto slash = Data.rfind('/');
    const auto dot = Data.rfind('.');
    const bool hasExtension = dot != String::npos && (slash == String::npos || dot > slash + 1);
    return (hasExtension ? Data.substr(0, dot) : Data) + Extension;
}
