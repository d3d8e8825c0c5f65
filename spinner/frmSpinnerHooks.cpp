// The spinner window's call points of the spin and of the synonym editing; each feature
// fills in its own.

#include "spinner/frmSpinner.h"

void frmSpinner::imgSpin_Click()
{
}

void frmSpinner::imgAddSyn_Click()
{
}

void frmSpinner::lvwSynonyms_EditClick(QTreeWidgetItem *)
{
}

void frmSpinner::lvwSynonyms_DeleteClick(QTreeWidgetItem *)
{
}
