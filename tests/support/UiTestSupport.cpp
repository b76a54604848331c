#include "tests/support/UiTestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <cstring>

#include "app/OpenFlow.h"

ScriptedDialogs::ScriptedDialogs() {
    script_.messageBox = [this](const MessageBoxCall& call) {
        messageBoxes.push_back(call);
        if (onMessageBox)
            onMessageBox(call);
        if (!messageBoxAnswers.empty()) {
            const int answer = messageBoxAnswers.front();
            messageBoxAnswers.pop_front();
            return answer;
        }
        return (call.flags & 0x0F) == MB_YESNO ? IDYES : IDOK;
    };
    script_.fileDialog = [this](const FileDialogCall& call) {
        fileDialogs.push_back(call);
        FileDialogAnswer answer;
        if (!fileDialogAnswers.empty()) {
            answer = fileDialogAnswers.front();
            fileDialogAnswers.pop_front();
        }
        return answer;
    };
    SetDialogScript(&script_);
}

ScriptedDialogs::~ScriptedDialogs() { SetDialogScript(nullptr); }

std::vector<std::string> ScriptedDialogs::MessageTexts() const {
    std::vector<std::string> texts;
    for (const MessageBoxCall& call : messageBoxes)
        texts.push_back(call.text);
    return texts;
}

SpokenLanguage::SpokenLanguage(Language language) {
    if (language == Language::Japanese)
        return;
    if (!LoadLanguage(translator_, language, {QStringLiteral(MARROWCLEFT_QM_DIR)})) {
        ADD_FAILURE() << "no marrowcleft_en.qm in " << MARROWCLEFT_QM_DIR;
        return;
    }
    installed_ = QCoreApplication::installTranslator(&translator_);
}

SpokenLanguage::~SpokenLanguage() {
    if (installed_)
        QCoreApplication::removeTranslator(&translator_);
}

std::unique_ptr<MainWindow> MakeShownWindow(int width, int height) {
    auto window = std::make_unique<MainWindow>(OpenVirtualAudioDevice);
    window->resize(width, height);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

int OpenFileIn(MainWindow& window, const std::string& path) {
    Document& doc = window.session().document;
    if (path.size() >= sizeof doc.path)
        return 0;
    std::memcpy(doc.path, path.c_str(), path.size() + 1);
    return OpenPath(window);
}

bool DropFiles(MainWindow& window, const QStringList& paths, QPoint point,
               Qt::KeyboardModifiers modifiers) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.push_back(QUrl::fromLocalFile(path));
    mime.setUrls(urls);
    QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(&window, &enter);
    const bool accepted = enter.isAccepted();
    QDropEvent drop(QPointF(point), Qt::CopyAction, &mime, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(&window, &drop);
    return accepted;
}

namespace {

void PollForModal(std::function<void(QDialog*)> answer, QElapsedTimer clock, int timeoutMs) {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        answer(dialog);
        return;
    }
    if (clock.elapsed() > timeoutMs) {
        ADD_FAILURE() << "no modal dialog appeared";
        return;
    }
    QTimer::singleShot(10, [answer = std::move(answer), clock, timeoutMs]() mutable {
        PollForModal(std::move(answer), clock, timeoutMs);
    });
}

}  // namespace

void AnswerNextModal(std::function<void(QDialog*)> answer, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(0, [answer = std::move(answer), clock, timeoutMs]() mutable {
        PollForModal(std::move(answer), clock, timeoutMs);
    });
}

WindowTest::WindowTest() { SetVirtualAudioHub(&hub); }

WindowTest::~WindowTest() {
    window_.reset();
    SetVirtualAudioHub(nullptr);
}

MainWindow& WindowTest::Window() {
    if (!window_)
        window_ = MakeShownWindow();
    return *window_;
}
