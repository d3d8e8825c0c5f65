#pragma once

#include <memory>

class frmMDIMain;

// The submitter window's links to the windows of other subsystems: its dialogs, the automatic
// submission, the catalogue update and the broken-link report. Made by the main window once
// its work windows are loaded; installs itself on the submitter and lives as long as it.
class SubmitterLinks {
public:
    virtual ~SubmitterLinks() = default;
    static std::unique_ptr<SubmitterLinks> install(frmMDIMain& main);
};
