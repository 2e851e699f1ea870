#include "TDialogWords.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <cstring>

namespace {

struct TWord {
    const char *Context, *Source, *Chinese;
};

// What Qt's file dialog shows of its own, in Qt's words.
const TWord Words[] = {
    {"QFileDialog", "Look in:", "查找范围："},
    {"QFileDialog", "File name:", "文件名："},
    {"QFileDialog", "Files of type:", "文件类型："},
    {"QFileDialog", "Back", "后退"},
    {"QFileDialog", "Go back", "后退"},
    {"QFileDialog", "Forward", "前进"},
    {"QFileDialog", "Go forward", "前进"},
    {"QFileDialog", "Parent Directory", "上一级"},
    {"QFileDialog", "Go to the parent directory", "转到上一级文件夹"},
    {"QFileDialog", "Create New Folder", "新建文件夹"},
    {"QFileDialog", "Create a New Folder", "新建文件夹"},
    {"QFileDialog", "List View", "列表"},
    {"QFileDialog", "Change to list view mode", "以列表显示"},
    {"QFileDialog", "Detail View", "详细信息"},
    {"QFileDialog", "Change to detail view mode", "显示详细信息"},
    {"QFileDialog", "Sidebar", "位置"},
    {"QFileDialog", "List of places and bookmarks", "位置和书签"},
    {"QFileDialog", "Files", "文件"},
    {"QFileDialog", "&Rename", "重命名(&R)"},
    {"QFileDialog", "&Delete", "删除(&D)"},
    {"QFileDialog", "Show &hidden files", "显示隐藏文件(&H)"},
    {"QFileDialog", "&New Folder", "新建文件夹(&N)"},
    {"QFileDialog", "New Folder", "新建文件夹"},
    {"QFileDialog", "&Choose", "选择(&C)"},
    {"QFileDialog", "&Open", "打开(&O)"},
    {"QFileDialog", "&Save", "保存(&S)"},
    {"QFileDialog", "Open", "打开"},
    {"QFileDialog", "Save As", "另存为"},
    {"QFileDialog", "All Files (*)", "所有文件 (*)"},
    {"QFileDialog", "Directory:", "文件夹："},
    {"QFileDialog", "Directories", "文件夹"},
    {"QFileDialog", "Recent Places", "最近访问"},
    {"QFileDialog", "My Computer", "我的电脑"},
    {"QFileDialog", "Computer", "计算机"},
    {"QFileDialog", "Delete", "删除"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "确实要删除“%1”吗？"},
    {"QFileDialog", "Could not delete directory.", "无法删除文件夹。"},
    {"QFileSystemModel", "Name", "名称"},
    {"QFileSystemModel", "Size", "大小"},
    {"QFileSystemModel", "Type", "类型"},
    {"QFileSystemModel", "Kind", "类型"},
    {"QFileSystemModel", "Date Modified", "修改日期"},
    {"QFileSystemModel", "My Computer", "我的电脑"},
    {"QFileSystemModel", "Computer", "计算机"},
    {"QAbstractFileIconProvider", "Drive", "驱动器"},
    {"QAbstractFileIconProvider", "Folder", "文件夹"},
    {"QAbstractFileIconProvider", "File", "文件"},
    {"QAbstractFileIconProvider", "%1 File", "%1 文件"},
    {"QAbstractFileIconProvider", "Alias", "别名"},
    {"QAbstractFileIconProvider", "Shortcut", "快捷方式"},
    {"QPlatformTheme", "Cancel", "取消"},
    {"QPlatformTheme", "&Open", "打开(&O)"},
    {"QPlatformTheme", "&Save", "保存(&S)"},
    {"QPlatformTheme", "Open", "打开"},
    {"QPlatformTheme", "Save", "保存"},
    {"QPlatformTheme", "&Yes", "是(&Y)"},
    {"QPlatformTheme", "&No", "否(&N)"},
    {"QPlatformTheme", "OK", "确定"},
    {"QWidgetTextControl", "&Undo", "撤销(&U)"},
    {"QWidgetTextControl", "&Redo", "重做(&R)"},
    {"QWidgetTextControl", "Cu&t", "剪切(&T)"},
    {"QWidgetTextControl", "&Copy", "复制(&C)"},
    {"QWidgetTextControl", "&Paste", "粘贴(&P)"},
    {"QWidgetTextControl", "Delete", "删除"},
    {"QWidgetTextControl", "Select All", "全选"},
    {"QLineEdit", "&Undo", "撤销(&U)"},
    {"QLineEdit", "&Redo", "重做(&R)"},
    {"QLineEdit", "Cu&t", "剪切(&T)"},
    {"QLineEdit", "&Copy", "复制(&C)"},
    {"QLineEdit", "&Paste", "粘贴(&P)"},
    {"QLineEdit", "Delete", "删除"},
    {"QLineEdit", "Select All", "全选"},
};

} // namespace

std::shared_ptr<QTranslator> TDialogWords::Install(const String &Language)
{
    if (Language.empty()) return nullptr;
    auto words = std::make_shared<TDialogWords>();
    const bool qt = words->qt_.load(QStringLiteral("qtbase_") + QString::fromStdString(Language),
                                    QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    words->own_ = Language == "zh_CN";
    if (!qt && !words->own_) return nullptr;
    QCoreApplication::installTranslator(words.get());
    return std::shared_ptr<QTranslator>(words.get(), [words](QTranslator *) mutable {
        QCoreApplication::removeTranslator(words.get());
        words.reset();
    });
}

QString TDialogWords::translate(const char *Context, const char *Source, const char *Disambiguation,
                                int N) const
{
    // Qt's own first; its translation leaves some of the dialog's words out.
    if (!qt_.isEmpty())
        if (QString text = qt_.translate(Context, Source, Disambiguation, N); !text.isEmpty()) return text;
    if (!own_ || !Context || !Source) return {};
    for (const TWord &word : Words)
        if (std::strcmp(word.Context, Context) == 0 && std::strcmp(word.Source, Source) == 0)
            return QString::fromUtf8(word.Chinese);
    return {};
}
