#include "support/fresh_context.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/base/context.h"

namespace {
// GoogleTest tells a listener of a test before it makes the fixture and
// after it has destroyed it: the context spans the whole test.
class CFreshContextPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        m_pContext = std::make_unique<CFrameworkContext>();
        m_pPrevious = AfxSetContext(m_pContext.get());
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        AfxSetContext(m_pPrevious);
        m_pContext.reset();
    }

private:
    std::unique_ptr<CFrameworkContext> m_pContext;
    CFrameworkContext* m_pPrevious = nullptr;
};
}  // namespace

void InstallFreshContextPerTest() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CFreshContextPerTest);
}
