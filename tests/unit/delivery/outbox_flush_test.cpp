#include <sqlite3.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/system_log.h"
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
    ASSERT_EQ(batches.size(), 3u);
    std::sort(batches.begin(), batches.end(),
              [](const auto& a, const auto& b) { return a.seq < b.seq; });
    QStringList batchedIds;
    for (size_t i = 0; i < 3; ++i) {
        const BatchRecord& b = batches[i];
        EXPECT_EQ(b.seq, qint64(i) + 1);
        EXPECT_EQ(b.signalCount, i < 2 ? 5 : 3);
        EXPECT_EQ(b.status, "local");
        EXPECT_EQ(b.destination, " \t ");
        EXPECT_EQ(b.lastError, "No webhook address set; kept on this computer only.");
        for (const auto& item : parsed(b.body)["data"].toArray())
            batchedIds.append(item.toObject()["id"].toString());
    }
    EXPECT_EQ(batchedIds, ids);  // every signal once, oldest first
    EXPECT_EQ(store.countUnbatchedSignals(), 0);
    EXPECT_EQ(outbox.lastResult(), "Built a batch of 3 signals (no webhook set)");
    EXPECT_EQ(outbox.revision(), before + 1);
    EXPECT_TRUE(outbox.sending().isEmpty());

    outbox.flush();  // nothing new: no batch, but views still refresh
    EXPECT_EQ(store.recentBatches(10).size(), 3u);
    EXPECT_EQ(outbox.revision(), before + 2);

    configure([](DeploymentConfig& c) { c.maxBatch = -3; });  // one signal per batch
    insertSignals(2);
    outbox.flush();
    EXPECT_EQ(store.recentBatches(10).size(), 5u);
}

TEST_F(OutboxFlush, TheBodyCarriesTheEnvelopeAndSignalsAsStored) {
    configure([](DeploymentConfig& c) {
        c.orgId = QStringLiteral("acme");
        c.externalRef = QString();
        c.salt = QStringLiteral("00112233445566778899aabbccddeeff");
    });
    clock += 1;
    store.insert(Signal{QStringLiteral("01SIG"), QStringLiteral("app.switch"), 1,
                        JSONObject{{QStringLiteral("type"), "forged"},
                                   {QStringLiteral("ratio"), 0.12345},
                                   {QStringLiteral("path"), "a/b"}}});
    insertSignals(2, QStringLiteral("app.focus"));
    outbox.flush();
    const BatchRecord batch = onlyBatch();
    EXPECT_EQ(batch.types, "app.focus, app.switch");

    const QByteArray body = batch.body.toUtf8();
    EXPECT_TRUE(body.startsWith("{\"app_version\":\"0.1.0\",\"batch_id\":\"" +
                                batch.batchId.toUtf8() + "\",\"config_hash\":\"sha256:"));
    EXPECT_TRUE(body.contains("\"path\":\"a/b\""));  // "/" is not escaped on the wire
    const QJsonObject object = parsed(batch.body);
    EXPECT_EQ(object.keys(), QStringList({"app_version", "batch_id", "config_hash", "data",
                                          "device_id", "external_ref", "nonce", "org_id",
                                          "schema_version", "sent_at", "seq", "subject", "type"}));
    EXPECT_TRUE(object["external_ref"].isNull());
    EXPECT_EQ(object["schema_version"].toString(), "1.0");
    EXPECT_EQ(object["config_hash"].toString(), configStore.configHash());
    EXPECT_EQ(object["sent_at"].toString(), "2024-12-06T15:46:41Z");
    // HMAC-SHA256("alex") keyed with the salt text, from Python's hmac module.
    EXPECT_EQ(object["subject"].toString(), "sub_9888f5c75d2556bb");
    const QJsonObject first = object["data"].toArray()[0].toObject();
    EXPECT_EQ(first["type"].toString(), "app.switch");
    EXPECT_EQ(first["ratio"].toDouble(), 0.123);

    configure([](DeploymentConfig& c) { c.externalRef = QStringLiteral("emp-7"); });
    const QJsonObject other = parsed(QString::fromUtf8(outbox.envelope({}, "B", 0)));
    EXPECT_EQ(other["external_ref"].toString(), "emp-7");
    EXPECT_NE(other["nonce"], object["nonce"]);  // fresh per body
}

TEST_F(OutboxFlush, AFlushThatCannotStoreItsBatchEndsAndKeepsTheSignals) {
    insertSignals(5);
    store.close();
    {
        sqlite3* db = nullptr;
        sqlite3_open(dir.filePath(QStringLiteral("store.sqlite")).toUtf8().constData(), &db);
        sqlite3_exec(db,
                     "CREATE TRIGGER full BEFORE INSERT ON batches "
                     "BEGIN SELECT RAISE(ABORT,'database or disk is full'); END;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    Store reopened;
    reopened.open(dir.filePath(QStringLiteral("store.sqlite")));
    Outbox failing(reopened, configStore);
    configure([](DeploymentConfig& c) { c.maxBatch = 1; });
    QStringList logged;
    SystemLog::setObserver([&](const QString& line) { logged.append(line); });
    failing.flush();  // would loop forever if the pass that stored nothing went on
    SystemLog::setObserver({});
    EXPECT_EQ(reopened.countUnbatchedSignals(), 5);
    EXPECT_TRUE(reopened.recentBatches(5).empty());
    EXPECT_EQ(failing.revision(), 1);
    EXPECT_TRUE(logged.contains("Tarnwhistle SQL error: database or disk is full"));
}

TEST_F(OutboxFlush, AnUnusableAddressFailsTheBatchForAnHourWithoutARequest) {
    for (const char* address :
         {"ftp://example.org/in", "HTTPS://example.org/in", "http://example.org/in"}) {
        configure([&](DeploymentConfig& c) { c.webhookURL = QString::fromUtf8(address); });
        insertSignals(2);
        outbox.flush();
        const BatchRecord b = store.recentBatches(1).front();
        EXPECT_EQ(b.status, "failed") << address;
        EXPECT_EQ(b.lastError, "The webhook address is not a valid http(s) URL.");
        EXPECT_EQ(b.nextAttempt, clock + 3600);
        EXPECT_EQ(b.attempts, 0);
        EXPECT_EQ(outbox.lastResult(), "The webhook address is not a valid http(s) URL.");
        EXPECT_FALSE(outbox.lastFailure().has_value());
    }

    bool called = false;
    outbox.sendTest([&](bool ok, const QString& message) {
        called = true;
        EXPECT_FALSE(ok);
        EXPECT_EQ(message, "Enter a webhook address that starts with https://");
    });
    EXPECT_TRUE(called);  // at once, not later
}

TEST_F(OutboxFlush, StartRestoresTheLastSuccessAndFollowsTheFlushInterval) {
    store.setMetaValue(QStringLiteral("1733400000.25"), QStringLiteral("last_success"));
    configure([](DeploymentConfig& c) { c.flushIntervalSeconds = 5; });
    outbox.start();
    EXPECT_EQ(outbox.lastSuccess(), 1733400000.25);
    // The settings are clamped where they are read: 30 s is the shortest interval offered.
    EXPECT_EQ(outbox.flushPeriodMs(), 30'000);
    configure([](DeploymentConfig& c) { c.flushIntervalSeconds = 90; });
    EXPECT_EQ(outbox.flushPeriodMs(), 90'000);
}

TEST_F(OutboxFlush, BatchesKeptLocallyTakeTheNewAddressWithoutItsCredentials) {
    insertSignals(1);
    outbox.flush();
    configure([](DeploymentConfig& c) {
        c.webhookURL = QStringLiteral("HTTPS://alex:hunter2@x.org/in?token=s3cret");
    });
    outbox.start();
    EXPECT_EQ(onlyBatch().destination, "HTTPS://x.org/in");
    EXPECT_EQ(onlyBatch().status, "failed");  // capitals: unusable, without a request
}

}  // namespace
