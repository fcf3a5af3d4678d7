/*
 * Turns a DialogResponse into Answer, a plain struct that test tables can build, compare with ==
 * and print. Of copies the response's repaint regions into a vector beside its scope, timer and
 * action. PrintTo gives gtest a readable form when a comparison fails. Repaint and Acts build
 * expected answers, with the timer Keep and the action Stay unless given.
 */
#pragma once

#include "dialogs/dialog_response.h"

#include <ostream>
#include <vector>

namespace bexlan {

// A DialogResponse in a form tables can hold and compare.
struct Answer {
    std::vector<int> repaint;
    RepaintScope scope = RepaintScope::Listed;
    RepeatTimer timer = RepeatTimer::Keep;
    WindowAction action = WindowAction::Stay;

    friend bool operator==(const Answer&, const Answer&) = default;
};

inline Answer Of(const DialogResponse& response)
{
    const auto regions = response.repaint.regions();
    return {{regions.begin(), regions.end()}, response.scope, response.timer, response.action};
}

inline void PrintTo(const Answer& answer, std::ostream* os)
{
    *os << "{repaint";
    for (int region : answer.repaint)
        *os << ' ' << region;
    *os << ", scope " << int(answer.scope) << ", timer " << int(answer.timer) << ", action "
        << int(answer.action) << '}';
}

inline Answer Repaint(std::vector<int> regions, RepaintScope scope = RepaintScope::Listed)
{
    return {std::move(regions), scope};
}

inline Answer Acts(WindowAction action, std::vector<int> regions = {})
{
    return {std::move(regions), RepaintScope::Listed, RepeatTimer::Keep, action};
}

} // namespace bexlan
