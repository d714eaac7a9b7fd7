#include "tests/adapters/qt/QtWorkspace_test.h"

#include "adapters/qt/AlertDialog.h"
#include "adapters/qt/QtWorkspace.h"
#include "tests/adapters/qt/QtTest.h"
#include "tests/fakes/TemporaryFolder.h"

#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace dunmora::test {

namespace {

class QtWorkspaceTest : public QtTest {
protected:
    QtWorkspaceTest()
    {
        QObject::connect(&user_, &QTimer::timeout, &user_, [this] { closeAlerts(); });
        user_.start(0);
    }

    /// Waits for an alert and returns its text.
    std::string nextAlert()
    {
        handleEventsUntil([this] { return !alerts.empty(); });
        auto text = alerts.front();
        alerts.erase(alerts.begin());
        return text;
    }

    Programs programs;
    QtWorkspace workspace{application};
    /// The texts of the alerts that were shown and that the user has closed.
    std::vector<std::string> alerts;

private:
    void closeAlerts()
    {
        for (auto* const window : QApplication::topLevelWidgets()) {
            auto* const alert = qobject_cast<AlertDialog*>(window);
            if (alert == nullptr || !alert->isVisible()) {
                continue;
            }
            // A long text is in a scroll area instead of a label.
            const auto& message = widgetIn<QWidget>(*alert, "message");
            const auto text = message.property("text").toString();
            alerts.push_back((text + message.property("plainText").toString()).toStdString());
            alert->reject();
        }
    }

    QTimer user_;
};

TEST_F(QtWorkspaceTest, OpensWebPagesAndNewMessages)
{
    const std::vector<std::string> urls{
        "http://dunmora.example.com/", "https://dunmora.example.com/a?b=c%20d#e",
        "mailto:support@dunmora.example.com", "mailto:a@b?subject=attach=x&body=attach"};

    for (const auto& url : urls) {
        EXPECT_TRUE(workspace.openURL(url)) << url;
    }

    EXPECT_EQ(programs.opened, urls);
}

TEST_F(QtWorkspaceTest, OpensNothingElse)
{
    for (const std::string url :
         {"", "dunmora.example.com", "file:///etc/passwd", "/etc/passwd", "ftp://example.com/",
          "javascript:alert(1)", "tel:123", "http://", "http:///path", "https://a b/",
          "http://example.com/%zz", "mailto:", "http://[::1", "smb://example.com/",
          "http://example.com/get\r"}) {
        EXPECT_FALSE(workspace.openURL(url)) << url;
    }

    EXPECT_EQ(programs.opened, std::vector<std::string>());
}

TEST_F(QtWorkspaceTest, OpensNoMessageWithAttachments)
{
    for (const std::string url :
         {"mailto:a@b?attach=/etc/passwd", "mailto:a@b?subject=x&attachment=/etc/passwd",
          "mailto:a@b?ATTACH=/etc/passwd", "mailto:a@b?%61ttach=/etc/passwd",
          "mailto:a@b?Attach%4dent=/etc/passwd", "mailto:a@b?subject=x&amp;attach=/etc/passwd",
          "mailto:a@b?%20attach=/etc/passwd", "mailto:a@b?attach"}) {
        EXPECT_FALSE(workspace.openURL(url)) << url;
    }

    EXPECT_EQ(programs.opened, std::vector<std::string>());
}

TEST_F(QtWorkspaceTest, OpensAPageOfItsOwn)
{
    const TemporaryFolder folder;
    const auto page = folder.path() / "100% of #1? a page.html";
    write(page, "<title>Help</title>");

    EXPECT_TRUE(workspace.openLocalPage(page));

    EXPECT_EQ(programs.opened, std::vector<std::string>{"file://" + folder.path().string() +
                                                        "/100%25%20of%20%231%3F%20a%20page.html"});
}

TEST_F(QtWorkspaceTest, OpensNoOtherFile)
{
    const TemporaryFolder folder;
    write(folder.path() / "program.desktop", "");
    std::filesystem::create_directory(folder.path() / "folder.html");
    write(folder.path() / "page.html", "");
    const auto relative = std::filesystem::relative(folder.path() / "page.html");
    ASSERT_TRUE(std::filesystem::exists(relative));

    for (const auto& page : {folder.path() / "program.desktop", folder.path() / "folder.html",
                             folder.path() / "none.html", relative, std::filesystem::path()}) {
        EXPECT_FALSE(workspace.openLocalPage(page)) << page;
    }

    EXPECT_EQ(programs.opened, std::vector<std::string>());
}

TEST_F(QtWorkspaceTest, OpensUrlsFromAnyThread)
{
    std::atomic<bool> hasEnded = false;

    application.detachNewThread("LoadContacts", [&] {
        workspace.openURL("http://dunmora.example.com/");
        hasEnded = true;
    });
    handleEventsUntil([&] { return hasEnded.load(); });

    EXPECT_EQ(programs.opened.size(), 1U);
}

/// An untrusted address, what is opened, and the host shown for it.
struct Page {
    std::string url;
    std::string opened;
    std::string host;
};

TEST_F(QtWorkspaceTest, OpensTheWebPageOfAnUntrustedAddressAndNamesItsHost)
{
    const std::string longest = std::string(61, 'a') + "." + std::string(63, 'b') + "." +
                                std::string(63, 'c') + "." + std::string(63, 'd');
    const std::vector<Page> pages{
        {"http://example.com/get", "http://example.com/get", "example.com"},
        {"https://example.com", "https://example.com", "example.com"},
        {"HTTP://EXAMPLE.Com/Get", "http://example.com/Get", "example.com"},
        {"http://example.com/get?a=b%20c&d#e", "http://example.com/get?a=b%20c&d#e", "example.com"},
        {"http://example.com/ü", "http://example.com/%C3%BC", "example.com"},
        {"http://example.com/%0D%0A", "http://example.com/%0D%0A", "example.com"},
        {"http://example.com/get\r", "http://example.com/get", "example.com"},
        // Hosts that a resolver knows, whatever a reader takes them for.
        {"http://example.com./", "http://example.com./", "example.com."},
        {"http://exam_ple.com/", "http://exam_ple.com/", "exam_ple.com"},
        {"http://" + longest + "/", "http://" + longest + "/", longest},
        // Ports.
        {"http://example.com:8080/", "http://example.com:8080/", "example.com"},
        {"http://example.com:/", "http://example.com/", "example.com"},
        // Addresses of computers.
        {"http://127.0.0.1/", "http://127.0.0.1/", "127.0.0.1"},
        {"http://127.1/", "http://127.0.0.1/", "127.0.0.1"},
        {"http://2130706433/", "http://127.0.0.1/", "127.0.0.1"},
        {"http://0x7f000001/", "http://127.0.0.1/", "127.0.0.1"},
        {"http://017700000001/", "http://127.0.0.1/", "127.0.0.1"},
        {"http://[::1]/", "http://[::1]/", "[::1]"},
        {"http://[::1]:8080/", "http://[::1]:8080/", "[::1]"},
        {"http://[0:0::1]/", "http://[::1]/", "[::1]"},
        {"http://[fe80::1%25eth0]/", "http://[fe80::1%25eth0]/", "[fe80::1%25eth0]"},
        // Hosts that only look like others.
        {"http://bücher.example/", "http://xn--bcher-kva.example/", "xn--bcher-kva.example"},
        {"http://BÜCHER.example/", "http://xn--bcher-kva.example/", "xn--bcher-kva.example"},
        {"http://xn--bcher-kva.example/", "http://xn--bcher-kva.example/", "xn--bcher-kva.example"},
        {"http://\u0430pple.com/", "http://xn--pple-43d.com/", "xn--pple-43d.com"},
        {"http://example\u3002com/", "http://example.com/", "example.com"},
        {"http://\uff45xample.com/", "http://example.com/", "example.com"},
        {"http://exa\u200bmple.com/", "http://example.com/", "example.com"},
        {"http://exa\u00admple.com/", "http://example.com/", "example.com"},
        // User information.
        {"http://user@example.com/", "http://example.com/", "example.com"},
        {"http://user:password@example.com/", "http://example.com/", "example.com"},
        {"http://:@example.com/", "http://example.com/", "example.com"},
        {"http://@example.com/", "http://example.com/", "example.com"},
        {"http://known.example@example.com/", "http://example.com/", "example.com"},
        {"http://known.example%2F@example.com/", "http://example.com/", "example.com"},
        {"http://known.example:80@example.com:81/", "http://example.com:81/", "example.com"},
        {"http://example.com/known@example", "http://example.com/known@example", "example.com"},
        {"http://example.com?@known.example/", "http://example.com?@known.example/", "example.com"},
        {"http://example.com#@known.example/", "http://example.com#@known.example/", "example.com"},
    };

    for (const auto& page : pages) {
        programs.opened.clear();
        alerts.clear();
        EXPECT_EQ(workspace.webHost(page.url), page.host) << page.url;

        workspace.openWebPage(page.url);
        handleEvents();

        EXPECT_EQ(programs.opened, std::vector{page.opened}) << page.url;
        EXPECT_EQ(alerts, std::vector<std::string>()) << page.url;
    }
}

TEST_F(QtWorkspaceTest, ReportsEveryOtherUntrustedAddress)
{
    std::string manyLabels;
    for (int i = 0; i < 127; ++i) {
        manyLabels += "a.";
    }
    const std::vector<std::string> urls{
        // No address of a web page.
        "", "\r", "not an address", "example.com", "//example.com/", "/etc/passwd",
        "file:///etc/passwd", "file://example.com/etc/passwd", "ftp://example.com/",
        "smb://example.com/", "mailto:a@example.com", "tel:123", "javascript:alert(1)",
        "data:text/html,x", "view-source:http://example.com/", "http+unix://x/",
        // No host, which some browsers would look for in the path.
        "http:", "http://", "http:///example.com/", "http:////example.com/", "http:/example.com/",
        "http:example.com/", "http://?x", "http://#x", "http://user@/", "http://:80/",
        // Backslashes, which browsers read as slashes.
        "http:\\\\example.com\\", "http://known.example\\@example.com/",
        "http://example.com\\known.example/", "http://example.com/\\..\\x",
        // Blanks and control characters.
        " http://example.com/", "http://example.com/ ", "http://example.com/\t",
        "http://exa mple.com/", "http://example.com/a b", "http://us er@example.com/",
        "http://example.com: 80/", "http://example.com/get\r\r", "\rhttp://example.com/",
        "http://example.com/\rget", "http\r://example.com/", "http://us\r@example.com/",
        "http://exa\x01mple.com/", "http://example.com/\x7f",
        std::string("http://example.com/\0", 20), std::string("http://example.com\0/", 20),
        // Hosts and ports that cannot be.
        "http://a..example/", "http://.example.com/", "http://*.example/", "http://ex%61mple.com/",
        "http://exam%00ple.com/", "http://exam%2Fple.com/", "http://exa\u202emple.com/",
        "http://\u2100.com/", "http://a@b@example.com/", "http://[::1/", "http://[fe80::1%eth0]/",
        "http://example.com:65536/", "http://example.com:+80/", "http://example.com:80:81/",
        "http://" + std::string(64, 'a') + ".example/", "http://" + manyLabels + "a/",
        // Not encoded, or too long.
        "http://example.com/%zz", "http://example.com/<b>", "http://example.com/\"",
        "http://example.com/{x}", "http://example.com/" + std::string(8000, 'x'),
        "http://exa\xffmple.com/"};

    for (const auto& url : urls) {
        EXPECT_EQ(workspace.webHost(url), "") << url;

        workspace.openWebPage(url);
        EXPECT_EQ(alerts, std::vector<std::string>())
            << "shown before the caller could close its window";

        EXPECT_NE(nextAlert().find(" cannot be opened: it is not the address of a web page."),
                  std::string::npos)
            << url;
    }
    EXPECT_EQ(programs.opened, std::vector<std::string>());
}

TEST_F(QtWorkspaceTest, ShowsHarmlesslyWhatCannotBeOpened)
{
    workspace.openWebPage("http://e\x1bx\u202eample.com/\r");
    EXPECT_EQ(nextAlert(), "“http://e␛x\uFFFDample.com/” cannot be opened: it is not the address "
                           "of a web page.");

    workspace.openWebPage(std::string(std::size_t{1} << 20U, 'x'));
    EXPECT_LT(nextAlert().size(), 1200U);
}

TEST_F(QtWorkspaceTest, ReportsThatNoBrowserOpensAWebPage)
{
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &programs, "noSuchMethod");

    workspace.openWebPage("http://example.com/get\r");

    EXPECT_EQ(nextAlert(),
              "“http://example.com/get” cannot be opened: no web browser could be started.");
}

TEST_F(QtWorkspaceTest, OpensAndReportsUntrustedAddressesFromAnyThread)
{
    std::atomic<bool> hasEnded = false;

    application.detachNewThread("LoadContacts", [&] {
        workspace.openWebPage("http://example.com/");
        workspace.openWebPage("file:///etc/passwd");
        hasEnded = true;
    });
    handleEventsUntil([&] { return hasEnded.load() && !alerts.empty(); });

    EXPECT_EQ(programs.opened, std::vector<std::string>{"http://example.com/"});
}

}  // namespace

}  // namespace dunmora::test
