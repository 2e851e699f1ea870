#pragma once

#include <QFileDialog>
#include <QPointer>

#include <vector>

// The file dialogs now showing, oldest first.
std::vector<QPointer<QFileDialog>> &OpenFileDialogs();

// The shared waiting room of the thread code.
void WaitForAnswer(const std::function<bool()> &Answered);
void NotifyAnswered(const std::function<void()> &Record);
