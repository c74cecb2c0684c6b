#pragma once
// The bridge to the channel operator's SDK on the Java side: SDK login and logout, the user centre,
// the tool bar, the minors' play-time check, extended game data, the order (bill) number asked over
// HTTP before a payment, the start of a payment, and the report of a created role. The SDK's answers
// come back through the exported natives (Platform/NativeExports.h), which hand them to the main
// thread; everything here runs on the main thread.
#include <cstdint>
#include <string>

#include "System/Player/ModelSingleton.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// Sends the log-off (20011) and waits, at most `limit` seconds, until the send thread has written it:
// for callers that replace or drop the connection right after.
void sendLogoffAndWait(double limit);

// The recharge panel, whose loading indicator a payment result hides.
inline constexpr int kTagIAPLayer = 1050;

enum E_BIZState {
    kBIZStateIdle = 0,
    kBIZStateLogin = 1,
    kBIZStateBillNo = 2,
    kBIZStatePay = 3,
};

class BIZInterface : public ModelSingleton<BIZInterface> {
public:
    // The distribution channel whose platform row, login check and reports this build uses.
    static constexpr int kPlatformType = 12;
    // onExchange's answer when there was no bill number yet and one has been asked for.
    static constexpr int kBillNoPending = -1000000;
    // Settings store keys of the two built-in addresses, and their defaults.
    static constexpr const char* kKeyNotifyAddress = "payNotifyAddress";
    static constexpr const char* kKeyLoginServer = "loginServer";
    static constexpr const char* kDefaultNotifyAddress = "http://pay.yinyue.example:8081/appstore.jsp";
    // Longest wait for the log-off request to leave before the connection is replaced.
    static constexpr double kLogoffWriteLimit = 1.0;

    BIZInterface() = default;
    virtual ~BIZInterface() = default;
    // Takes the payment notification address and the default login server from the settings.
    virtual bool init();

    // Called by the splash scene before the update check: only logs.
    virtual void initBIZ();
    // Starts the SDK login on the Java side (state 1).
    virtual void onLogin();
    // SDK logout; the SDK's logout callback leads back to the login flow.
    virtual void logOffPlatform();
    // The user-centre button: the Duoku SDK's logout.
    virtual void onBIZCenter();
    // Logs the SDK off without a message (the reconnection failure with no delay).
    virtual void onLogOff();
    // Asks the platform's bill address for a new bill number (state 2); the number is 0 until the
    // answer comes. Nothing is sent to an address that is not a well-formed http/https one.
    virtual void onGetBillNo();
    // Starts a payment of `amount` with the current bill number (state 3) and returns 0; without a
    // bill number asks for one and returns kBillNoPending.
    virtual int onExchange(double amount);
    virtual void onRecharge(double) {}
    virtual void getBillNoCallBack(int billNo);
    // A payment ended: a fresh bill number for the next one; the recharge panel's indicator hidden.
    virtual void payResultCallBack();
    // On the login screen, the SDK login again.
    virtual void closePageViewCallBack();
    virtual void submitGameInfo(int kind, const std::string& roleName, int level, int zone, const std::string& zoneName);
    virtual void setVerifyInfo(int kind, const std::string& text);
    virtual void showSDKToolBar();
    virtual void hideSDKToolBar();
    virtual void checkAddiction();
    // Reports the created role to the role-registration address (none while it is empty).
    virtual void registBIZPlatform();
    virtual void logOffCallBack();
    virtual void bindingCallBack() {}
    virtual void removeCallBack() {}
    virtual void loginCallBack() {}
    virtual void postBillNoCallBack() {}
    virtual void closeWebViewCallBack() {}
    virtual void sdkInitAndroid() {}

    // The SDK side logged the player out. On the login screen: the callback form sends the log-off
    // and reconnects to the default login server when connected, then starts the SDK login again;
    // the activity form closes the connection and asks for the SDK login. Elsewhere (either form):
    // offline, the log-off sent and written, the downloader reset, the HTTP client dropped, back to
    // the login scene.
    virtual void logoutFromSDK(bool callbackForm);

    // The bill number in a bill answer: its leading decimal digits (after blanks, with an optional
    // sign); 0 when there are none or they do not fit an int.
    static int parseBillNo(const std::string& body);
    // The process-wide bill number; 0 = none.
    static int billNo() { return s_billNo; }

    int32_t state = kBIZStateIdle;
    // Payment notification address (replaced by the update reply), role-registration address and
    // game id (set together by the update reply).
    std::string notifyAddress = kDefaultNotifyAddress;
    std::string registAddress;
    int32_t gameId = 0;
    // The login server the SDK logout returns to.
    std::string defaultLoginServer;
    // SDK logouts asked for, in this process.
    int32_t logOffs = 0;

private:
    void onBillNoAnswer(engine::HttpClient* client, engine::HttpResponse* response);

    static inline int s_billNo = 0;
};
