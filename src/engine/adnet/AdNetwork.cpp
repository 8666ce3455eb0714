/*
 * Simulates an ad network inside the engine: loads are granted or refused by configured rules, and
 * their answers arrive after a delay. A request settles its outcome at once, waits in pending_
 * until due, then updates the ad and queues callbacks. OnInput drives both halves, firing due work
 * first and raising queued callbacks after it, so a caller never gets an ad callback from inside
 * its own call. One full-screen ad at a time occupies showing_, and its opening and closing are
 * reported to the game as pause and resume. Ad objects reach the network through a weak link and
 * may outlive it.
 */
#include "engine/adnet/AdNetwork.h"

#include <algorithm>

#include "engine/loop/Engine.h"

namespace {
constexpr const char* kEmptyUnitMessage = "Invalid request: the ad unit ID is empty.";
}

AdNetwork::AdNetwork(Engine& engine, AdNetworkRules rules)
    : engine_(engine), rules_(std::move(rules)), link_(std::make_shared<AdNetwork*>(this)) {
    // The lists allocate again only beyond 32 entries, and clearing or swapping them keeps their
    // capacity.
    pending_.reserve(32);
    queued_.reserve(32);
    running_.reserve(32);
    due_.reserve(32);
}

// The link goes before the other members are torn down, so an ad that outlives the network, or is
// released during teardown, gets null from network().
AdNetwork::~AdNetwork() { link_.reset(); }

AdNetwork& InstallAdNetwork(Engine& engine, const std::string& rulesPath) {
    return engine.AddSystem(std::make_unique<AdNetwork>(engine, LoadAdNetworkRules(rulesPath)));
}

// ---- Creating ads ------------------------------------------------------------------------------

template <class T>
std::shared_ptr<T> AdNetwork::Register(std::shared_ptr<T> ad) {
    // The ad keeps only a weak reference to itself, so there is no ownership cycle. Without it
    // Self() would be null, and Show and RequestLoad would return without doing anything.
    ad->self = ad;
    return ad;
}

void AdNetwork::Initialize(std::function<void(const AdInitializationStatus&)> done) {
    // Banner only fills the format slot here; ToString leaves format and unit out of an
    // "initialize" entry.
    Trace("initialize", AdFormat::Banner, {}, {});
    // Two steps: the delay runs out in OnInput, then the callback joins the event queue behind
    // whatever is already waiting. Reachability plays no part.
    After(rules_.initializeLatency, [this, done = std::move(done)] {
        Queue("Initialize", [done] {
            if (done) done(AdInitializationStatus{});
        });
    });
}

void AdNetwork::RunOnMainThread(std::function<void()> action) {
    if (action) Queue("RunOnMainThread", std::move(action));
}

std::shared_ptr<BannerView> AdNetwork::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                        AdPosition position) {
    auto view = Register(std::make_shared<SimulatedBannerView>(link_, adUnitId, nextId_++, size, position));
    // The list holds weak references, since the caller owns the view. Dead entries are dropped at
    // each creation so that they do not pile up.
    banners_.erase(std::remove_if(banners_.begin(), banners_.end(), [](const auto& b) { return b.expired(); }),
                   banners_.end());
    banners_.push_back(view);
    return view;
}

std::shared_ptr<InterstitialAd> AdNetwork::CreateInterstitialAd(const std::string& adUnitId) {
    return Register(std::make_shared<SimulatedInterstitialAd>(link_, adUnitId, nextId_++));
}

std::shared_ptr<RewardedAd> AdNetwork::CreateRewardedAd(const std::string& adUnitId) {
    return Register(std::make_shared<SimulatedRewardedAd>(link_, adUnitId, nextId_++));
}

// ---- Loading -----------------------------------------------------------------------------------

bool AdNetwork::Offline() const { return engine_.reachability == NetworkReachability::NotReachable; }

bool AdNetwork::Draw(double rate) {
    // Certain outcomes return before the generator is touched, so they leave the random sequence
    // as it was.
    if (rate >= 1) return true;
    if (rate <= 0) return false;
    // The divisor is 2 to the 32nd, and the comparison is strict: a rate of 0.25 succeeds for
    // draws below 1073741824.
    return static_cast<double>(engine_.random()()) / 4294967296.0 < rate;
}

double AdNetwork::LatencyFor(AdFormat format, const std::string& unit) const {
    // A unit rule that sets no latency falls back to the format's, as the fill rate does in
    // Decide.
    const AdUnitRule* rule = rules_.unit(unit);
    return rule && rule->latency ? *rule->latency : rules_.format(format).latency;
}

// The driver's overrides come first, then the published test units, then the unit's and the format's
// fill rate. Whether the network is reachable is settled when the result comes in.
AdNetwork::Outcome AdNetwork::Decide(AdFormat format, const std::string& unit) {
    // A request without an ad unit is malformed: the network refuses it, whatever the overrides say.
    if (unit.empty()) return {false, false, kEmptyUnitMessage};
    const bool test = rules_.IsTestUnit(unit);
    if (auto found = overrides_.find(unit); found != overrides_.end()) {
        const UnitOverride& forced = found->second;
        // The forced message counts only for a refusal that has one; otherwise the no-fill text
        // stands in. On a fill the text is never read. The test flag survives the override, so a
        // forced test unit is still traced as a test ad.
        return {forced.fill, test, forced.fill || forced.message.empty() ? rules_.messages.noFill : forced.message};
    }
    if (test) return {true, true, {}};
    const AdUnitRule* rule = rules_.unit(unit);
    const double rate = rule && rule->fillRate ? *rule->fillRate : rules_.format(format).fillRate;
    const std::string message = rule && !rule->message.empty() ? rule->message : rules_.messages.noFill;
    // The draw happens at request time, so the random sequence follows the order of requests, not
    // the order in which answers fall due.
    return {Draw(rate), false, message};
}

// A load fails if the network was unreachable when it was asked for or when its answer is due.
AdNetwork::Outcome AdNetwork::Settle(Outcome outcome, bool offlineAtRequest) const {
    // Being offline beats every other outcome, including forced fills, test units and the
    // empty-unit refusal. Only the two end points are looked at: an outage that starts and ends
    // between them goes unnoticed.
    if (offlineAtRequest || Offline()) return {false, false, rules_.messages.offline};
    return outcome;
}

void AdNetwork::RequestLoad(const std::shared_ptr<SimulatedAd>& ad) {
    if (!ad || ad->destroyed) return;
    // Each load takes a new number and FinishLoad drops answers with an older one. After two quick
    // loads numbered 1 and 2, the answer to 1 finds 2 on the ad and is ignored, even if it arrives
    // last. The loaded flag is left alone, so an earlier fill can still be shown meanwhile.
    const unsigned generation = ++ad->generation;
    Trace("request", *ad);
    Outcome outcome = Decide(ad->format(), ad->unit());
    std::weak_ptr<SimulatedAd> weak = ad;
    // The weak reference lets an ad its owner has released simply disappear; its answer is then
    // skipped. Reachability is captured now because Settle needs its value at the time of the
    // request.
    After(LatencyFor(ad->format(), ad->unit()), [this, weak, generation, outcome, offline = Offline()] {
        if (auto live = weak.lock()) FinishLoad(live, generation, outcome, offline);
    });
}

void AdNetwork::FinishLoad(const std::shared_ptr<SimulatedAd>& ad, unsigned generation, Outcome outcome,
                           bool offlineAtRequest) {
    // A newer load of the same object replaces this one.
    if (ad->destroyed || generation != ad->generation) return;
    outcome = Settle(std::move(outcome), offlineAtRequest);
    if (!outcome.filled) {
        // A failed reload also discards the fill the ad had before.
        ad->loaded = false;
        Trace("failed", *ad, outcome.message);
        QueueFor(ad, "OnAdFailedToLoad",
                 [error = AdError{outcome.message}](SimulatedAd& target) { target.RaiseLoadFailed(error); });
        return;
    }
    ad->loaded = true;
    ad->shownSinceLoad = false;
    ad->testAd = outcome.testAd;
    ad->loadedAt = engine_.realTime();
    Trace("loaded", *ad, outcome.testAd ? "test ad" : "");
    if (ad->format() == AdFormat::Banner) {
        // A banner shows as soon as it has loaded.
        static_cast<SimulatedBannerView&>(*ad).hidden = false;
        Trace("show", *ad);
    }
    QueueFor(ad, "OnAdLoaded", [](SimulatedAd& target) { target.RaiseLoaded(); });
}

void AdNetwork::LoadAppOpenAd(const std::string& adUnitId, AdOrientation orientation, const AdRequest&,
                              AppOpenLoaded done) {
    auto ad = Register(std::make_shared<SimulatedAppOpenAd>(link_, adUnitId, nextId_++));
    // The orientation goes no further than this trace entry.
    Trace("request", *ad, orientation == AdOrientation::Landscape ? "landscape" : "portrait");
    Outcome outcome = Decide(AdFormat::AppOpen, adUnitId);
    // Held strongly, unlike in RequestLoad: no caller has the ad until the callback hands it over,
    // so a weak reference would expire before the answer.
    std::shared_ptr<SimulatedAd> held = ad;
    After(LatencyFor(AdFormat::AppOpen, adUnitId),
          [this, held, outcome, offline = Offline(), done = std::move(done)] {
              FinishAppOpenLoad(held, outcome, offline, done);
          });
}

void AdNetwork::FinishAppOpenLoad(const std::shared_ptr<SimulatedAd>& ad, Outcome outcome, bool offlineAtRequest,
                                  const AppOpenLoaded& done) {
    outcome = Settle(std::move(outcome), offlineAtRequest);
    if (!outcome.filled) {
        Trace("failed", *ad, outcome.message);
        // The callback gets either an ad or an error, the other being null. The error lives inside
        // the queued event, so its pointer must not be kept after the call.
        Queue("LoadAppOpenAd", [done, error = AdError{outcome.message}] {
            if (done) done(nullptr, &error);
        });
        return;
    }
    ad->loaded = true;
    ad->testAd = outcome.testAd;
    ad->loadedAt = engine_.realTime();
    Trace("loaded", *ad, outcome.testAd ? "test ad" : "");
    auto appOpen = std::static_pointer_cast<SimulatedAppOpenAd>(ad);
    Queue("LoadAppOpenAd", [done, appOpen] {
        if (done) done(appOpen, nullptr);
    });
}

// ---- Showing -----------------------------------------------------------------------------------

void AdNetwork::FailShow(const std::shared_ptr<SimulatedAd>& ad, const std::string& message) {
    Trace("show failed", *ad, message);
    QueueFor(ad, "OnAdFailedToShow",
             [error = AdError{message}](SimulatedAd& target) { target.RaiseShowFailed(error); });
}

void AdNetwork::Show(const std::shared_ptr<SimulatedAd>& ad) {
    if (!ad || ad->destroyed) return;
    // Tested before the loaded flag, because an ad on screen may have been loaded again in the
    // meantime and must still be refused.
    if (showing_) return FailShow(ad, showing_ == ad ? rules_.messages.alreadyShown : rules_.messages.anotherShowing);
    // The flag is down both for an ad never filled and for one whose fill was used up;
    // shownSinceLoad picks the matching message.
    if (!ad->loaded) return FailShow(ad, ad->shownSinceLoad ? rules_.messages.alreadyShown : rules_.messages.notLoaded);
    // An age equal to the lifetime already counts as expired.
    if (ad->format() == AdFormat::AppOpen && engine_.realTime() - ad->loadedAt >= rules_.appOpenLifetime) {
        ad->loaded = false;
        Trace("expired", *ad);
        return FailShow(ad, rules_.messages.expired);
    }
    // One fill pays for one showing, and it is spent on opening rather than on closing. A new load
    // may therefore finish while the ad is still up.
    ad->loaded = false;
    ad->shownSinceLoad = true;
    ad->rewardEarned = false;
    // This strong reference keeps the ad alive on screen even if its owner lets go, so the weakly
    // held events queued below still reach it.
    showing_ = ad;
    Trace("show", *ad, ad->testAd ? "test ad" : "");
    QueueFor(ad, "OnAdOpening", [](SimulatedAd& target) { target.RaiseOpened(); });
    if (ad->format() == AdFormat::AppOpen)
        QueueFor(ad, "OnAdPaid", [paid = rules_.paid](SimulatedAd& target) { target.RaisePaid(paid); });
    // The overlay covers the game, which the platform reports as a pause.
    Queue("OnApplicationPause", [this] { engine_.BroadcastApplicationPause(true); });
}

void AdNetwork::QueueReward(const std::shared_ptr<SimulatedAd>& ad) {
    // One reward per showing: after EarnReward has paid, closing the ad adds no second one. Show
    // clears the flag.
    if (ad->rewardEarned) return;
    ad->rewardEarned = true;
    const AdReward reward = rules_.reward;
    Trace("reward", *ad, reward.type + " " + std::to_string(static_cast<long long>(reward.amount)));
    QueueFor(ad, "OnUserEarnedReward", [reward](SimulatedAd& target) { target.RaiseReward(reward); });
}

bool AdNetwork::CloseFullScreenAd() {
    if (!showing_) return false;
    // Emptying the slot first lets another ad be shown from here on, while the local reference
    // keeps this one alive to the end of the function.
    std::shared_ptr<SimulatedAd> ad = std::move(showing_);
    showing_.reset();
    const bool rewarded = ad->format() == AdFormat::Rewarded;
    const RewardTiming timing = rules_.RewardTimingFor(ad->unit());
    // Normally the reward comes while the ad is still up, just before it goes.
    if (rewarded && timing == RewardTiming::BeforeClose) QueueReward(ad);
    Trace("close", *ad);
    Queue("OnApplicationPause", [this] { engine_.BroadcastApplicationPause(false); });
    // Held strongly: the player closed what was on screen, so its owner hears of it even if it let go.
    Queue("OnAdClosed", [ad] {
        if (!ad->destroyed) ad->RaiseClosed();
    });
    // Queued behind OnAdClosed, so it is raised after it. Its weak reference still resolves when
    // the owner has let go, because the closed event holds the ad until the whole batch is
    // cleared.
    if (rewarded && timing == RewardTiming::AfterClose) QueueReward(ad);
    return true;
}

bool AdNetwork::EarnReward() {
    // Pays at once whatever the unit's reward timing; false means there was nothing to pay.
    if (!showing_ || showing_->format() != AdFormat::Rewarded || showing_->rewardEarned) return false;
    QueueReward(showing_);
    return true;
}

// Several views may share a unit, so the result is the number of visible ones that were opened.
// The game is not paused.
int AdNetwork::OpenBanner(std::string_view unit) {
    int opened = 0;
    for (const auto& weak : banners_) {
        auto banner = weak.lock();
        if (!banner || banner->unit() != unit || !static_cast<SimulatedBannerView&>(*banner).visible()) continue;
        Trace("opened", *banner);
        QueueFor(banner, "OnAdOpening", [](SimulatedAd& target) { target.RaiseOpened(); });
        ++opened;
    }
    return opened;
}

void AdNetwork::Destroy(SimulatedAd& ad) {
    if (ad.destroyed) return;
    ad.destroyed = true;
    ad.loaded = false;
    Trace("destroy", ad);
    // The resume balances the pause queued by Show; no OnAdClosed follows. Dropping the slot may
    // release the last reference, so the ad is not touched after it.
    if (showing_.get() == &ad) {
        showing_.reset();
        Queue("OnApplicationPause", [this] { engine_.BroadcastApplicationPause(false); });
    }
}

// ---- Driver ------------------------------------------------------------------------------------

void AdNetwork::MakeUnitFail(const std::string& unit, const std::string& message) {
    // Overrides are read when a load is requested; loads already under way keep the outcome they
    // were given.
    overrides_[unit] = {false, message};
}
void AdNetwork::MakeUnitFill(const std::string& unit) { overrides_[unit] = {true, {}}; }
void AdNetwork::ClearUnitOverride(const std::string& unit) { overrides_.erase(unit); }

const AdObject* AdNetwork::showingFullScreen() const {
    return showing_ ? dynamic_cast<const AdObject*>(showing_.get()) : nullptr;
}

std::vector<const BannerView*> AdNetwork::visibleBanners() const {
    std::vector<const BannerView*> out;
    CollectVisibleBanners(out);
    return out;
}

void AdNetwork::CollectVisibleBanners(std::vector<const BannerView*>& out) const {
    // Clearing first lets a caller reuse one buffer. The pointers do not own their views and last
    // only as long as the views' owners keep them.
    out.clear();
    for (const auto& weak : banners_)
        if (auto banner = weak.lock(); banner && static_cast<SimulatedBannerView&>(*banner).visible())
            out.push_back(static_cast<SimulatedBannerView*>(banner.get()));
}

// ---- Frame boundary ----------------------------------------------------------------------------

void AdNetwork::After(double seconds, std::function<void()> fire) {
    // The sequence number orders entries that fall due at the same moment.
    pending_.push_back({engine_.realTime() + seconds, nextSequence_++, std::move(fire)});
}

void AdNetwork::Queue(const char* what, std::function<void()> raise) { queued_.push_back({what, std::move(raise)}); }

void AdNetwork::QueueFor(const std::shared_ptr<SimulatedAd>& ad, const char* what,
                         std::function<void(SimulatedAd&)> raise) {
    std::weak_ptr<SimulatedAd> weak = ad;
    Queue(what, [weak, raise = std::move(raise)] {
        // Checked when the event is raised, not when it is queued, so destroying an ad also
        // silences events already waiting.
        if (auto live = weak.lock(); live && !live->destroyed) raise(*live);
    });
}

void AdNetwork::OnInput(Engine& engine) {
    // The small slack absorbs rounding in the added times, so work due exactly now does not slip
    // to the next call.
    const double now = engine.realTime() + 1e-9;
    if (!pending_.empty()) {
        // Split in place (no temporary buffer): what is due moves out, the rest keeps its order.
        std::size_t kept = 0;
        // With due times 1, 5, 2, 6 and now at 2, entries 1 and 2 move out, 5 and 6 slide to slots
        // 0 and 1, and the erase drops the last two. The index test avoids moving an entry onto
        // itself.
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            if (pending_[i].due <= now) due_.push_back(std::move(pending_[i]));
            else if (kept++ != i) pending_[kept - 1] = std::move(pending_[i]);
        }
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept), pending_.end());
        // Entries stand in request order, but latencies differ, so they are sorted by due time.
        // The sort is not stable, hence the tie-break.
        std::sort(due_.begin(), due_.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
        });
        // Results are applied before the swap below, so the callbacks they queue go out in this
        // same call.
        for (Pending& p : due_) p.fire();
        due_.clear();
    }
    // Callbacks may queue further events. Those land in the other vector, which keeps this loop's
    // iterators valid, and wait for the next call.
    running_.swap(queued_);
    for (Event& event : running_) engine.Guarded(nullptr, event.what, event.raise);
    running_.clear();
}

// ---- Trace -------------------------------------------------------------------------------------

void AdNetwork::Trace(std::string action, const SimulatedAd& ad, std::string detail) {
    Trace(std::move(action), ad.format(), ad.unit(), std::move(detail));
}

void AdNetwork::Trace(std::string action, AdFormat format, const std::string& unit, std::string detail) {
    // Without listeners no entry is built.
    if (traceListeners.empty()) return;
    AdTraceEntry entry{engine_.frameCount(), engine_.realTime(), std::move(action), format, unit, std::move(detail)};
    for (auto& listener : traceListeners) listener(entry);
}

std::string ToString(const AdTraceEntry& entry) {
    std::string text = "ad " + entry.action;
    if (entry.action != "initialize") text += std::string(" ") + AdFormatName(entry.format) + " " + entry.unit;
    if (!entry.detail.empty()) text += " (" + entry.detail + ")";
    return text;
}

// ---- The ad objects' side ----------------------------------------------------------------------

AdNetwork* SimulatedAd::network() const {
    auto link = network_.lock();
    return link ? *link : nullptr;
}
std::shared_ptr<SimulatedAd> SimulatedAd::Self() { return self.lock(); }
void SimulatedAd::ShowFullScreen() {
    if (AdNetwork* net = network()) net->Show(Self());
}
void SimulatedAd::Load() {
    if (AdNetwork* net = network()) net->RequestLoad(Self());
}
void SimulatedAd::DestroyAd() {
    // With the network gone only the mark is left to set.
    if (AdNetwork* net = network()) net->Destroy(*this);
    else destroyed = true;
}

// A banner shows itself when it loads; showing one already on screen changes nothing.
void SimulatedBannerView::Show() {
    if (destroyed) return;
    const bool wasHidden = hidden;
    hidden = false;
    // Before the load has finished, only the flag changes; FinishLoad traces the showing itself.
    if (AdNetwork* net = network(); net && loaded && wasHidden) net->Trace("show", *this);
}

void SimulatedBannerView::Hide() {
    if (destroyed) return;
    // The fill is kept, so Show brings the banner back without a new request. A later load that
    // fills clears the flag again.
    hidden = true;
    if (AdNetwork* net = network()) net->Trace("hide", *this);
}
