#include <sqlite3.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "outbox_fixture.h"

namespace {

QJsonObject parsed(const QString& body) {
    return QJsonDocument::fromJson(body.toUtf8()).object();
}

class OutboxFlush : public OutboxFixture {};

TEST_F(OutboxFlush, WithoutAnAddressBatchesAreKeptLocally) {
    configure([](DeploymentConfig& c) {
        c.webhookURL = QStringLiteral(" \t ");
        c.maxBatch = 5;
    });
    const QStringList ids = insertSignals(13);
    const qint64 before = outbox.revision();
    outbox.flush();

    auto batches = store.recentBatches(10);
    std::ranges::sort(batches, {}, &BatchRecord::seq);
    QStringList seqAndCount, batchedIds;
    for (const BatchRecord& b : batches) {
        seqAndCount << QStringLiteral("%1:%2").arg(b.seq).arg(b.signalCount);
        EXPECT_EQ(b.status, BatchStatus::local);
        EXPECT_EQ(b.destination, " \t ");
        EXPECT_EQ(b.lastError, "No webhook address set; kept on this computer only.");
        for (const auto& item : parsed(b.body)["data"].toArray())
            batchedIds.append(item.toObject()["id"].toString());
    }
    EXPECT_EQ(seqAndCount.join(' '), "1:5 2:5 3:3");
    EXPECT_EQ(batchedIds, ids);  // every signal once, oldest first
    EXPECT_EQ(outbox.lastResult(), "Built a batch of 3 signals (no webhook set)");
    EXPECT_EQ(outbox.revision(), before + 1);

    outbox.flush();  // nothing new: no batch, but views still refresh
    EXPECT_EQ(store.recentBatches(10).size(), 3u);
    EXPECT_EQ(outbox.revision(), before + 2);
}

TEST_F(OutboxFlush, TheBodyCarriesTheEnvelopeAndSignalsAsStored) {
    configure([](DeploymentConfig& c) {
        c.orgId = QStringLiteral("acme");
        c.salt = QStringLiteral("00112233445566778899aabbccddeeff");
    });
    clock += 1;
    store.insert(Signal{QStringLiteral("01SIG"), QStringLiteral("app.switch"), 1,
                        JSONObject{{QStringLiteral("type"), "forged"},
                                   {QStringLiteral("ratio"), 0.12345},
                                   {QStringLiteral("path"), "a/b"}}});
    insertSignals(2, QStringLiteral("app.focus"));
    outbox.flush();
    const BatchRecord batch = store.recentBatches(1).front();
    EXPECT_EQ(batch.types, "app.focus, app.switch");

    // The bytes as sent, random values masked. The subject is HMAC-SHA256("alex") keyed with the
    // salt text, from Python's hmac module; "/" is not escaped; the stored type wins.
    QFile golden(QStringLiteral(TARNWHISTLE_TEST_DATA_DIR "/delivery/envelope.json"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QString masked = batch.body;
    masked.replace(QRegularExpression(R"re((":"(sha256:|dev_)?)([0-9a-f]{16}|[0-9A-Z]{26})")re"),
                   "\\1…\"");
    EXPECT_EQ(masked, QString::fromUtf8(golden.readAll()).trimmed());
    const QJsonObject object = parsed(batch.body);
    EXPECT_EQ(object["batch_id"].toString(), batch.batchId);
    EXPECT_EQ(object["config_hash"].toString(), configStore.configHash());

    configure([](DeploymentConfig& c) { c.externalRef = QStringLiteral("emp-7"); });
    const QJsonObject other = parsed(QString::fromUtf8(outbox.envelope({}, "B", 0)));
    EXPECT_EQ(other["external_ref"].toString(), "emp-7");
    EXPECT_NE(other["nonce"], object["nonce"]);  // fresh per body
}

TEST_F(OutboxFlush, AFlushThatCannotStoreItsBatchEndsAndKeepsTheSignals) {
    insertSignals(5);
    configure([](DeploymentConfig& c) { c.maxBatch = 1; });
    sqlite3* db = nullptr;
    sqlite3_open(dir.filePath(QStringLiteral("store.sqlite")).toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "CREATE TRIGGER full BEFORE INSERT ON batches "
                 "BEGIN SELECT RAISE(ABORT,'database or disk is full'); END;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const qint64 before = outbox.revision();
    outbox.flush();  // would loop forever if the pass that stored nothing went on
    EXPECT_EQ(store.countUnbatchedSignals(), 5);
    EXPECT_TRUE(store.recentBatches(5).empty());
    EXPECT_EQ(outbox.revision(), before + 1);
}

TEST_F(OutboxFlush, AnUnusableAddressFailsTheBatchForAnHourWithoutARequest) {
    for (const char* address :
         {"ftp://example.org/in", "HTTPS://example.org/in", "http://example.org/in"}) {
        configure([&](DeploymentConfig& c) { c.webhookURL = QString::fromUtf8(address); });
        insertSignals(2);
        outbox.flush();
        const BatchRecord b = store.recentBatches(1).front();
        EXPECT_EQ(b.status, BatchStatus::failed) << address;
        EXPECT_EQ(b.lastError, "The webhook address is not a valid http(s) URL.");
        EXPECT_EQ(b.nextAttempt, clock + 3600);
        EXPECT_EQ(b.attempts, 0);
        EXPECT_EQ(outbox.lastResult(), "The webhook address is not a valid http(s) URL.");
        EXPECT_FALSE(outbox.lastFailure().has_value());
    }
    // A connection test to such an address is refused at once: the settings' own test shows it.
}

TEST_F(OutboxFlush, StartRestoresTheLastSuccessFollowsTheIntervalAndReleasesLocalBatches) {
    insertSignals(1);
    outbox.flush();  // no address yet: kept on this computer
    store.setMetaValue(QStringLiteral("1733400000.25"), QStringLiteral("last_success"));
    configure([](DeploymentConfig& c) {
        c.flushIntervalSeconds = 5;
        c.webhookURL = QStringLiteral("HTTPS://alex:hunter2@x.org/in?token=s3cret");
    });
    outbox.start();
    EXPECT_EQ(outbox.lastSuccess(), 1733400000.25);
    // The settings are clamped where they are read: 30 s is the shortest interval offered.
    EXPECT_EQ(outbox.flushPeriodMs(), 30'000);
    configure([](DeploymentConfig& c) { c.flushIntervalSeconds = 90; });
    EXPECT_EQ(outbox.flushPeriodMs(), 90'000);
    // The batch takes the new address without its credentials, and fails it at once: capitals.
    const BatchRecord batch = store.recentBatches(1).front();
    EXPECT_EQ(batch.destination, "HTTPS://x.org/in");
    EXPECT_EQ(batch.status, BatchStatus::failed);
}

}  // namespace
