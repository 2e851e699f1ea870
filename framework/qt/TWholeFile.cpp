#include "TWholeFile.h"

#include "TFileBeside.h"

void TWholeFile::Write(const String &Path, const String &Bytes)
{
    TFileBeside file(Path);
    if (file.Device().write(Bytes.data(), qint64(Bytes.size())) != qint64(Bytes.size()))
        file.Fail(file.Device().errorString().toStdString());
    file.Commit();
}
