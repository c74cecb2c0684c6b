// Bill numbers asked over loopback HTTP, the payment start, the payment result, and the role report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BIZFixture.h"
#include "Platform/BIZInterface.h"
#include "Platform/PlatformLayer.h"
#include "System/Player/Player.h"
#include "engine/HttpClient.h"
#include "support/JavaControl.h"

using namespace biztest;

namespace {

// Fixture for the bill, payment and role report tests. It keeps a PlatformLayer running and fixes
// the game id that the expected queries carry.
class BillTest : public BIZTest {
protected:
    void SetUp() override {
        BIZTest::SetUp();
        BIZInterface::getInstance()->gameId = 1;
        harness::runScene(PlatformLayer::create());
    }
    // Asks for a bill number and steps frames until its answer (if any) has been handled.
    void askBill() {
        BIZInterface::getInstance()->onGetBillNo();
        EXPECT_EQ(BIZInterface::getInstance()->state, kBIZStateBillNo);
        // The old number is dropped as soon as a new one is asked for, so no payment can start
        // with it while the answer is still out.
        EXPECT_EQ(BIZInterface::billNo(), 0);
        // The marker is one more request to the same server. When it has been answered, the bill's
        // answer has been handled as well, even if that was a failure.
        httpMarker();
    }
};

// Builds a reply with a status and a body; the other fields keep their defaults, so it is neither
// dropped nor delayed.
support::HttpReply answer(int status, const std::string& body) {
    support::HttpReply r;
    r.status = status;
    r.body = body;
    return r;
}

TEST_F(BillTest, TheBillRequestIsAnEmptyPostWithTheIds) {
    http->route("/bill", answer(200, "123abc"));
    askBill();
    const auto bills = requestsTo("/bill");
    ASSERT_EQ(bills.size(), 1u);
    EXPECT_EQ(bills[0].method, "POST");
    // Compared as text, so the order of the four parameters counts as well as their values.
    EXPECT_EQ(bills[0].query, "gameId=1&roleId=1001&zone=5&accountId=77");
    EXPECT_EQ(bills[0].body, "");
    EXPECT_EQ(BIZInterface::billNo(), 123);
}

// The answer's body and the bill number it leaves.
struct BillCase {
    const char* name;
    // A whole reply rather than a body, because one row changes the status and another drops the
    // connection.
    support::HttpReply reply;
    int billNo;
};

TEST_F(BillTest, TheAnswerGivesTheBillNumberOrNone) {
    support::HttpReply dropped;
    dropped.drop = true;
    // Leading digits count, after blanks and a sign: " +42\n" gives 42. 2147483647 still fits an
    // int, while 2147483648 is one more and gives 0, neither wrapped nor cut to the largest value.
    // The 500 answer gives 0 although its body is the number 77.
    const std::vector<BillCase> cases = {
        {"digits then text", answer(200, "123abc"), 123},
        {"largest int", answer(200, "2147483647"), 2147483647},
        {"blank and sign before digits", answer(200, " +42\n"), 42},
        {"text only", answer(200, "abc"), 0},
        {"empty", answer(200, ""), 0},
        {"one past the int range", answer(200, "2147483648"), 0},
        {"twenty digits", answer(200, "12345678901234567890"), 0},
        {"server error", answer(500, "77"), 0},
        {"connection closed without an answer", dropped, 0},
    };
    for (const BillCase& c : cases) {
        SCOPED_TRACE(c.name);
        http->route("/bill", c.reply);
        // 999 is put in first, so that a case expecting 0 shows the old number gone and not merely
        // that there never was one.
        BIZInterface::getInstance()->getBillNoCallBack(999);
        askBill();
        EXPECT_EQ(BIZInterface::billNo(), c.billNo);
    }
    // One request for each case: a failed or unusable answer is not followed by a second try.
    EXPECT_EQ(requestsTo("/bill").size(), cases.size());
}

TEST_F(BillTest, NoAnswerAtAllLeavesNoBillNumber) {
    // With the server stopped, the marker that askBill waits for could not be answered, so this
    // test asks directly and waits for a second request's callback.
    http->stop();
    BIZInterface::getInstance()->getBillNoCallBack(999);
    bool done = false;
    BIZInterface::getInstance()->onGetBillNo();
    // A later request to the same dead address: answered (refused) only after the bill request.
    engine::HttpRequest* later = engine::HttpRequest::create();
    later->setUrl(http->url("/later"));
    later->setResponseCallback(nullptr, [&done](engine::HttpClient*, engine::HttpResponse*) { done = true; });
    ASSERT_TRUE(engine::HttpClient::getInstance()->send(later));
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_EQ(BIZInterface::billNo(), 0);
}

TEST_F(BillTest, OnlyWellFormedWebAddressesAreAsked) {
    // The reasons for refusal differ: no address, other schemes, a port above 65535, a space in
    // the host, and a user name before the host.
    const std::vector<std::string> bad = {
        "", "ftp://127.0.0.1/bill", "file:///etc/passwd", "http://127.0.0.1:99999/bill", "http://bad host/bill",
        "http://user@127.0.0.1/bill", "javascript:alert(1)",
    };
    for (const std::string& address : bad) {
        SCOPED_TRACE(address);
        writePlatformTable(address);
        // askBill also checks that the state changes and the number is 0, so both hold even when
        // the address is refused and no bill request leaves.
        askBill();
    }
    EXPECT_TRUE(requestsTo("/bill").empty());
    EXPECT_EQ(http->requestCount(), bad.size());  // the markers only
}

TEST_F(BillTest, ExchangeWithABillStartsThePayment) {
    BIZInterface* biz = BIZInterface::getInstance();
    biz->notifyAddress = "http://pay.example:8081/appstore.jsp";
    biz->getBillNoCallBack(123);
    EXPECT_EQ(biz->onExchange(6.0), 0);
    EXPECT_EQ(biz->state, kBIZStatePay);
    // The amount is written with two decimals and the goods are ten 金币 for each unit of it: 6.0
    // gives 6.00 and 60金币, and 12.5 in the next test gives 12.50 and 125金币.
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{
                               "sendStartPay(123,6.00,金币,60金币,http://pay.example:8081/appstore.jsp,1001,名字)"}));
    // The marker's round trip gives a bill request time to arrive, so that its absence below means
    // something.
    httpMarker();
    EXPECT_TRUE(requestsTo("/bill").empty());
}

TEST_F(BillTest, ExchangeWithoutABillAsksForOne) {
    http->route("/bill", answer(200, "55"));
    BIZInterface* biz = BIZInterface::getInstance();
    // With no number in hand the call pays nothing. It returns -1000000 and asks for a bill, which
    // the next attempt can use.
    EXPECT_EQ(biz->onExchange(6.0), -1000000);
    EXPECT_EQ(biz->state, kBIZStateBillNo);
    httpMarker();
    EXPECT_TRUE(javaCalls().empty());
    EXPECT_EQ(requestsTo("/bill").size(), 1u);
    EXPECT_EQ(BIZInterface::billNo(), 55);
    // The next attempt pays with it.
    EXPECT_EQ(biz->onExchange(12.5), 0);
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"sendStartPay(55,12.50,金币,125金币," + biz->notifyAddress +
                                                     ",1001,名字)"}));
}

TEST_F(BillTest, APaymentResultAsksAgainAndHidesTheRechargePanelsIndicator) {
    http->route("/bill", answer(200, "8"));
    auto* root = dynamic_cast<PlatformLayer*>(harness::runningScene()->getChildren().front());
    ASSERT_NE(root, nullptr);
    engine::Node* holder = engine::Node::create();
    root->addChild(holder);
    PlatformLayer* recharge = PlatformLayer::create();
    // The panel hangs under an extra node instead of directly on the root layer, so finding it by
    // its tag takes a search below the root's own children.
    holder->addChild(recharge, 0, kTagIAPLayer);
    recharge->displayLoading(10, true, engine::Point());
    ASSERT_TRUE(recharge->isLoadingShown());
    BIZInterface::getInstance()->getBillNoCallBack(123);

    fire("payResult");
    harness::step(1);
    EXPECT_EQ(BIZInterface::getInstance()->state, kBIZStateBillNo);
    httpMarker();
    EXPECT_EQ(requestsTo("/bill").size(), 1u);
    // The 123 set before is replaced by the number from the new answer.
    EXPECT_EQ(BIZInterface::billNo(), 8);
    // The exported callback asks for the bill only; the operation also hides the indicator.
    EXPECT_TRUE(recharge->isLoadingShown());
    BIZInterface::getInstance()->payResultCallBack();
    EXPECT_FALSE(recharge->isLoadingShown());
    httpMarker();
    EXPECT_EQ(requestsTo("/bill").size(), 2u);
}

TEST_F(BillTest, TheRoleReportGoesToTheRegistrationAddress) {
    BIZInterface* biz = BIZInterface::getInstance();
    biz->registAddress = http->url("/reg");
    biz->registBIZPlatform();
    httpMarker();
    const auto reports = requestsTo("/reg");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].method, "POST");
    // The same four ids as in the bill's query, followed by the platform.
    EXPECT_EQ(reports[0].query, "gameId=1&roleId=1001&zone=5&accountId=77&platform=12");
    EXPECT_EQ(reports[0].body, "");
}

TEST_F(BillTest, NoRoleReportWithoutAWellFormedAddress) {
    BIZInterface* biz = BIZInterface::getInstance();
    // The last address names the running server's own port, so it could really arrive there if the
    // space in its path were let through.
    for (const std::string& address : {std::string(), std::string("gopher://127.0.0.1/reg"),
                                       "http://127.0.0.1:" + std::to_string(http->port()) + "/reg ?x"}) {
        SCOPED_TRACE(address);
        biz->registAddress = address;
        biz->registBIZPlatform();
        httpMarker();
    }
    EXPECT_TRUE(requestsTo("/reg").empty());
}

}  // namespace
