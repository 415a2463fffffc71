// GoogleTest entry point for widget tests: a QApplication, offscreen unless
// the environment asks for another platform. Every test runs with a strict
// dialog recorder installed, so a message box nobody expected fails the test
// at once with its text instead of waiting for a click that never comes; a
// test that expects boxes installs its own recorder and declares them.
#include "widgets/DialogService.h"
#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {
class TStrictDialogs : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { m_recorder = std::make_unique<TDialogRecorder>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { m_recorder.reset(); }

private:
    std::unique_ptr<TDialogRecorder> m_recorder;
};
}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TDialogRecorder::SetUnexpectedHook(
        [](const QString& description) { ADD_FAILURE() << description.toStdString(); });
    ::testing::UnitTest::GetInstance()->listeners().Append(new TStrictDialogs);
    return RUN_ALL_TESTS();
}
