// Addresses and Retry-After headers against the table in tests/data/delivery/addresses.json:
// each row is an input, what is expected of it and, where it is not plain, why.
#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "delivery/http_outcome.h"
#include "delivery/webhook_address.h"

namespace {

QJsonArray table(const char* name) {
    QFile file(QStringLiteral(TARNWHISTLE_TEST_DATA_DIR "/delivery/addresses.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray rows = QJsonDocument::fromJson(file.readAll())[QLatin1String(name)].toArray();
    EXPECT_FALSE(rows.isEmpty()) << name;
    return rows;
}

std::string label(const QJsonArray& row) {
    return QJsonDocument(row).toJson(QJsonDocument::Compact).toStdString();
}

TEST(WebhookAddress, HttpsAnywhereHttpOnlyToThisMachine) {
    for (const auto& address : table("usable"))
        EXPECT_TRUE(WebhookAddress::usable(address.toString())) << label({address});
    for (const auto& address : table("unusable"))
        EXPECT_FALSE(WebhookAddress::usable(address.toString())) << label({address});
}

TEST(WebhookAddress, CredentialsNeverShow) {
    for (const auto& value : table("withoutCredentials")) {
        const QJsonArray row = value.toArray();
        EXPECT_EQ(WebhookAddress::withoutCredentials(row[0].toString()), row[1].toString())
            << label(row);
    }
    const QUrl url(QStringLiteral("https://alex:hunter2@x.org/in?token=s3cret"));
    const QString message = WebhookAddress::scrubbed(
        QStringLiteral("Error transferring %1 - server replied: token=s3cret").arg(url.toString()),
        url);
    EXPECT_EQ(message, "Error transferring https://x.org/in - server replied: …");
}

TEST(HttpOutcome, RetryAfterInSecondsOrAsADate) {
    const TimePoint now = 784'111'777;  // Sun, 06 Nov 1994 08:49:37 GMT
    for (const auto& value : table("retryAfter")) {
        const QJsonArray row = value.toArray();
        const HttpOutcome outcome{row[0].toInteger(), {}, {}, row[1].toString().toUtf8()};
        const auto expected = row[2].isNull() ? std::nullopt : std::optional(row[2].toDouble());
        EXPECT_EQ(outcome.retryAfterSeconds(now, 86'400), expected) << label(row);
    }
}

}  // namespace
