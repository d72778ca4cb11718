#include <gtest/gtest.h>

#include "delivery/http_outcome.h"
#include "delivery/webhook_address.h"

TEST(WebhookAddress, HttpsAnywhereHttpOnlyToThisMachine) {
    for (const char* good : {"https://x.org/in", " http://127.0.0.1:9/hook\t", "http://[::1]:9/",
                             "http://localhost:8787/hook", "http://127.8.0.1/"})
        EXPECT_TRUE(WebhookAddress::usable(QString::fromUtf8(good))) << good;
    for (const char* bad :
         {"", "   ", "ftp://x.org/", "x.org/in", "HTTPS://x.org/", "Http://x.org",
          "https://x.org:99999/", "\nhttps://x.org/", "http://x.org/in", "http://10.0.0.1/",
          "https:///path", "httpx://x.org/", "http://127.0.0.1.example.org/"})
        EXPECT_FALSE(WebhookAddress::usable(QString::fromUtf8(bad))) << bad;
}

TEST(WebhookAddress, CredentialsNeverShow) {
    const struct {
        const char* address;
        const char* shown;
    } cases[] = {
        {"https://alex:hunter2@x.org:8443/in?token=s3cret#frag", "https://x.org:8443/in"},
        {" https://x.org/in\t", " https://x.org/in\t"},  // stored as typed otherwise
        {"https://x.org?k=1", "https://x.org"},
        {"https://a@b@x.org/p@q", "https://x.org/p@q"},  // "@" in the path is not user info
        {"alex:pw@x.org/in", "x.org/in"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebhookAddress::withoutCredentials(QString::fromUtf8(c.address)),
                  QString::fromUtf8(c.shown))
            << c.address;

    const QUrl url(QStringLiteral("https://alex:hunter2@x.org/in?token=s3cret"));
    const QString message = WebhookAddress::scrubbed(
        QStringLiteral("Error transferring %1 - server replied: token=s3cret").arg(url.toString()),
        url);
    EXPECT_EQ(message, "Error transferring https://x.org/in - server replied: …");
}

TEST(HttpOutcome, RetryAfterInSecondsOrAsADate) {
    const TimePoint now = 784'111'777;  // Sun, 06 Nov 1994 08:49:37 GMT
    const double cap = 86'400;
    const struct {
        qint64 code;
        const char* header;
        std::optional<double> seconds;
    } cases[] = {
        {503, "120", 120},
        {429, " 0 ", 0},
        {429, "999999999999999999999", cap},  // no overflow, just long
        {503, "Sun, 06 Nov 1994 08:59:37 GMT", 600},
        {503, "Sunday, 06-Nov-94 08:59:37 GMT", 600},
        {503, "Sun Nov  6 08:59:37 1994", 600},
        {503, "Sun, 06 Nov 1994 07:00:00 GMT", 0},  // already past
        {503, "Wed, 09 Nov 1994 08:49:37 GMT", cap},
        {503, "-5", std::nullopt},
        {503, "soon", std::nullopt},
        {503, "", std::nullopt},
        {500, "120", std::nullopt},  // only 429 and 503 ask to stay away
    };
    for (const auto& c : cases) {
        HttpOutcome outcome;
        outcome.code = c.code;
        outcome.retryAfter = c.header;
        EXPECT_EQ(outcome.retryAfterSeconds(now, cap), c.seconds) << c.code << " " << c.header;
    }
}
