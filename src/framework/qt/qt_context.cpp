/*
 * Makes the context's m_pBackend a CQtContext on first use; the unchecked cast relies on that
 * type.
 */
#include "framework/qt/qt_context.h"

CQtContext& QtContext() {
    std::unique_ptr<CContextPart>& pPart = AfxGetContext().m_pBackend;
    if (!pPart)
        pPart = std::make_unique<CQtContext>();
    return static_cast<CQtContext&>(*pPart);
}
