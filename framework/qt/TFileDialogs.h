#pragma once

#include <QFileDialog>
#include <QPointer>

#include <vector>

// The file dialogs now showing, oldest first.
std::vector<QPointer<QFileDialog>> &OpenFileDialogs();
