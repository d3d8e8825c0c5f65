#pragma once

#include "platform/Messages.h"

// Shows every notice and question of the program in its own boxes (frmMessageBox,
// frmMsgYesNoCancel). Installed by the program's start.
class MessageBoxes final : public Messages::Presenter {
public:
    void showOk(const QString& text) override;
    void showEntries(const QString& text) override;
    bool askYesNo(const QString& text) override;
    int askYesNoCancel(const QString& text) override;
};
