// The protection offer made before a document is saved.
#include "ChildView.h"

void CChildView::OfferProtection() {}
