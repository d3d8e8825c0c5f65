#pragma once

#include <QString>

// Links to the maker's site go through its redirect page "appdirect.asp" and carry the
// campaign tag of the installer the program came from, taken from "install.log".
namespace SiteLinks {

// The installer's file name from the last usable "source:" line of the program folder's
// "install.log", in lower case; "" when there is none. Read afresh on every call.
QString ReadInstallLog();

// The text between the installer name's last "_" and its last ".exe"; "default" without "_".
QString GetInstallSourceTag();

// The redirect address for a page key (any case; unknown keys are "homepage"), with every
// query value encoded.
QString BuildSiteLink(const QString& pageKey);

// The link buttons: open the page in the user's browser, or the help page. One that cannot be
// opened (no browser, no help page) is reported in a message box.
void openSitePage(const QString& pageKey);
void openHelp();

QString helpFileName(); // "Velloric.html", the program folder's help page

} // namespace SiteLinks
