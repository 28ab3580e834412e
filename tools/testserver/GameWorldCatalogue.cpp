// The static data of the test server's game world. Ids are consistent across the lists: every
// item a shop category, a suggestion, a mini-game reward or a free gift names is in the item list.
#include "testserver/GameWorld.h"

#include <memory>
#include <stdexcept>

namespace testserver {

namespace {

// Every level has the experience that fills its bar: the profile shows the player's share of it.
const char* const kCatalogue = R"json({
"lvl_list": [
  {"lvl": 1, "title": "Rookie", "exp": 500},
  {"lvl": 2, "title": "Dealer's Friend", "exp": 1000, "reward": {"chip": 5000}},
  {"lvl": 3, "title": "Card Counter", "exp": 3000, "reward": {"chip": 10000, "gold": 1, "ticket": 1}},
  {"lvl": 4, "title": "Shark", "exp": 7000, "reward": {"chip": 20000, "gold": 2, "ticket": 1}},
  {"lvl": 5, "title": "High Roller", "exp": 5000000000, "reward": {"chip": 50000, "gold": 5, "ticket": 2}}
],
"vip_list": [
  {"vip": 0, "point": 0, "multi": 1.0, "gift_dur": 0},
  {"vip": 1, "point": 1000, "multi": 1.1, "gift_dur": 3600},
  {"vip": 2, "point": 10000, "multi": 1.25, "gift_dur": 7200},
  {"vip": 3, "point": 100000, "multi": 1.5, "gift_dur": 86400}
],
"trophies": [
  {"tid": 1, "gamble_id": 2, "name": "First Blackjack", "desc": "Get your first blackjack", "order": 1},
  {"tid": 2, "gamble_id": 2, "name": "Double Down", "desc": "Win ten doubled hands", "order": 2, "mhour_reward": {"rwd": 1, "rwd_qty": 500}},
  {"tid": 3, "gamble_id": 1, "name": "Poker Face", "desc": "Win a hand of poker", "order": 1}
],
"item_list": [
  {"iid": 1, "type": 1, "name": "Rose", "chip_price": 500, "gold_price": null, "dur": 3600, "ani_mode": 1},
  {"iid": 2, "type": 1, "name": "Beer", "chip_price": 1000, "gold_price": null, "dur": 3600, "ani_mode": 2},
  {"iid": 3, "type": 2, "name": "Cigar", "chip_price": null, "gold_price": 5, "dur": 7200, "ani_mode": 3},
  {"iid": 4, "type": 2, "name": "Golden Cup", "chip_price": 20000, "gold_price": 10, "dur": 7200, "ani_mode": 4},
  {"iid": 5, "type": 3, "name": "Champagne", "chip_price": 50000, "gold_price": 20, "dur": 86400, "ani_mode": 5},
  {"iid": 6, "type": 0, "name": "Cookie", "dur": 1800, "ani_mode": 0}
],
"shop_item_list": [
  {"cate_id": 1, "cate_name": "Drinks", "list": [{"iid": 2, "ani": 1}, {"iid": 5, "ani": 2}]},
  {"cate_id": 2, "cate_name": "Fun", "list": [{"iid": 1, "ani": 0}, {"iid": 3, "ani": 1}, {"iid": 4, "ani": 2}]},
  {"cate_id": 3, "cate_name": "Free", "list": [{"iid": 6, "ani": 0}]}
],
"suggest_gift_list": [
  {"iid": 1, "win_min": 1000, "win_max": 9999, "win_mtp_min": 0.0, "win_mtp_max": 2.0},
  {"iid": 5, "win_min": 10000, "win_max": 1000000, "win_mtp_min": 2.0, "win_mtp_max": 0.0}
],
"free_gift_list": [{"iid": 6}],
"rooms": {
  "2": [
    {"rid": 1, "type": 1, "name": "Beginner", "min_bet": 100, "buy_in": 1000, "fee": 0, "small_blind": 10, "big_blind": 20, "action_timeout": 15, "order": 1, "notice_min_req": 500, "prereq": {"lvl": 1}},
    {"rid": 2, "type": 1, "name": "Riverside", "min_bet": 1000, "buy_in": 10000, "fee": 10, "small_blind": 100, "big_blind": 200, "action_timeout": 15, "order": 2, "notice_min_req": 5000, "prereq": {"lvl": 3}},
    {"rid": 3, "type": 2, "name": "High Stakes", "min_bet": 100000, "buy_in": 5000000000, "fee": 100, "small_blind": 1000, "big_blind": 2000, "action_timeout": 20, "order": 3, "notice_min_req": 100000, "prereq": null}
  ],
  "1": [
    {"rid": 11, "type": 1, "name": "Poker Lounge", "buy_in": 2000, "fee": 0, "small_blind": 10, "big_blind": 20, "action_timeout": 15, "order": 1, "notice_min_req": 1000}
  ]
},
"minigames": {
  "1": {"ticket": 1, "list": [{"chip": 1000}, {"gold": 1}, {"chip": 5000}, {"chip": 20000}],
        "setting": [
          {"min_lvl": 1, "max_lvl": 3, "rewards": [{"r": 60, "chip": 1000}, {"r": 30, "gold": 1, "gift": [1]}, {"r": 10, "ticket": 1, "like": 1}]},
          {"min_lvl": 4, "max_lvl": 99, "rewards": [{"r": 50, "chip": 5000}, {"r": 50, "chip": 20000, "gift": [5, 3]}]}
        ]},
  "2": {"ticket": 2, "list": [{"chip": 2000}, {"gold": 2}],
        "setting": [{"min_lvl": 1, "max_lvl": 99, "rewards": [{"r": 70, "chip": 2000}, {"r": 30, "gold": 2}]}]},
  "3": {"ticket": 3, "list": [{"chip": 50000}, {"gold": 10}, {"chip": 3000}, {"chip": 500}, {"gold": 2}, {"chip": 10000}],
        "setting": [{"min_lvl": 2, "max_lvl": 99, "rewards": [{"r": 1, "chip": 50000}, {"r": 9, "gold": 10}, {"r": 40, "chip": 3000}]}]}
},
"iap_product_list": [
  {"id": "felthaven.chips.small", "ref_id": 101, "type": 0, "amount": {"gold": 0, "chip": 100000, "ticket": 0}, "tag": "popular", "name": "Stack of Chips", "desc": "100,000 chips", "is_csm": 1},
  {"id": "felthaven.chips.large", "ref_id": 102, "type": 0, "amount": {"gold": 0, "chip": 6000000000, "ticket": 0}, "new_amount": {"gold": 0, "chip": 7000000000, "ticket": 1}, "tag": null, "name": "Vault of Chips", "desc": "Six billion chips", "is_csm": 0},
  {"id": "felthaven.gold.small", "ref_id": 201, "type": 1, "amount": {"gold": 50, "chip": 0, "ticket": 0}, "name": "Pouch of Gold", "desc": "50 gold", "is_csm": 1},
  {"id": "felthaven.tickets", "ref_id": 301, "type": 2, "amount": {"gold": 0, "chip": 0, "ticket": 5}, "name": "Ticket Book", "desc": "5 tickets", "is_csm": 1}
],
"upsell": {
  "1": [{"pid": "felthaven.tickets"}],
  "2": [{"pid": "felthaven.gold.small"}, {"pid": "felthaven.chips.large"}]
},
"promotions": {
  "1": [
    {"pmid": 7, "title": "Chip Sale", "sub_title": "Double chips", "content": "All chip packs give %1 more", "replaces": "100%", "link": "@chipshop", "link_type": 1, "start_ts": 1700000000, "end_ts": 2000000000, "img_path": {"home_banner": "promo/chip_sale.png"}},
    {"pmid": 8, "title": "Follow us", "sub_title": "News and gifts", "content": "Visit our page", "replaces": "", "link": "http://127.0.0.1/felthaven", "link_type": 2, "start_ts": 1700000000, "end_ts": 2000000000}
  ]
},
"news_list": [
  {"title": "Welcome to Felthaven", "content": "Take a seat at any table."},
  {"title": "Weekend bonus", "content": "Daily bonus doubled on weekends."}
],
"base_daily_bonus_list": {
  "1": {"rwd": 0, "rwd_qty": 1000}, "2": {"rwd": 0, "rwd_qty": 2000}, "3": {"rwd": 0, "rwd_qty": 3000},
  "4": {"rwd": 0, "rwd_qty": 5000}, "5": {"rwd": 1, "rwd_qty": 1}, "6": {"rwd": 0, "rwd_qty": 10000},
  "7": {"rwd": 1, "rwd_qty": 5}
},
"base_mhour_bonus_list": {
  "1": {"rwd": 1, "rwd_qty": 500}, "2": {"rwd": 1, "rwd_qty": 1000}, "3": {"rwd": 2, "rwd_qty": 1}
},
"mhour_steps": [
  {"src": 1, "src_qty": 2, "rwd": 1, "rwd_qty": 500},
  {"src": 2, "src_qty": 1, "rwd": 1, "rwd_qty": 1000},
  {"src": 0, "src_qty": 0, "rwd": 2, "rwd_qty": 1}
],
"incentives": {"fb_link": {"reward": {"chip": 50000, "gold": 5, "ticket": 2}}},
"client": {"forced_below": "0.9", "latest": "1.0", "as_link": "market://details?id=felthaven", "as_size": "24 MB"}
})json";

} // namespace

// Parses the text above anew on each call, so every GameWorld owns a separate copy and may change
// it through catalogue() without affecting another. Other code relies on particular entries:
// seed() hands out trophies 1 and 2 and item 1, the constructor seats Alice in room 1 of gamble id
// 2, and the bonus claims read "base_daily_bonus_list" and "mhour_steps". Keep those in step when
// editing the data. Ids used as keys are text, so rooms are found under "2" and not under the
// number 2.
Json::Value GameWorldCatalogue()
{
    // The default settings accept a repeated key within one object, and the later value replaces
    // the earlier one without an error. Take care to add a list under a name that is not yet in
    // use.
    Json::CharReaderBuilder builder;
    // newCharReader() returns an object the caller must delete; the unique_ptr does so on the
    // normal return and also when the throw below leaves the function.
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // Whole numbers keep their full value, so a buy-in of 5000000000 survives parsing but must be
    // read with asInt64, as asInt throws when the value is out of range. A price written as null
    // and a price left out, as for the Cookie, both read as null through a lookup; only isMember
    // tells them apart.
    Json::Value catalogue;
    std::string errors;
    // The parser takes a begin and end pointer. The length stops at the terminating zero, which is
    // thus left out of the parsed range.
    const char* end = kCatalogue + std::char_traits<char>::length(kCatalogue);
    // The text is compiled in, so a parse error is a programming mistake and is thrown, not
    // reported in a reply. GameWorld calls this from its initializer list, before it registers any
    // player, so a syntax error stops construction with the account list untouched. Only the
    // syntax is tested: an item id with no entry in "item_list", or a missing list, passes here
    // and shows up only when something looks for it.
    if (!reader->parse(kCatalogue, end, &catalogue, &errors))
        throw std::logic_error("game world catalogue: " + errors);
    // The value owns copies of all its strings, so it depends on neither the reader nor the source
    // text after the return.
    return catalogue;
}

} // namespace testserver
