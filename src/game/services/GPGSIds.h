#pragma once

#include <string>

// The games service's identifiers of the game's leaderboards and achievements. The values are the
// account's and come from content/settings/gpgs.json at build time.
class GPGSIds final {
  public:
    GPGSIds() = delete;

    // The identifier of the constant with this name; null for a name that is not one.
    static const char* byName(const std::string& constant);

    static const char* const leaderboard_highest_level;
    static const char* const leaderboard_highest_score;
    static const char* const achievement_first_blood;
    static const char* const achievement_what_a_pain_in_the_neck;
    static const char* const achievement_keep_em_coming;
    static const char* const achievement_hasta_la_vista_baby;
    static const char* const achievement_youre_gonna_need_a_bigger_boat;
    static const char* const achievement_i_love_the_smell_of_napalm_in_the_morning;
    static const char* const achievement_terminated;
    static const char* const achievement_im_not_bad_im_just_drawn_that_way;
    static const char* const achievement_theyll_never_take_our_freedom;
    static const char* const achievement_didnt_i_promise_you_fireworks;
    static const char* const achievement_youve_just_been_erased;
    static const char* const achievement_the_world_is_yours;
};
