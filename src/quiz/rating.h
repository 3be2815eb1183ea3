#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel::quiz {

struct Rating {
  std::int16_t ratingPercent;
  std::int16_t iqRating;
  std::string_view verdict;
};

// More than this many answers earn a rating.
inline constexpr int kAnswersForRating = 50;

// The share of right answers in percent, rounded with a half to the even neighbour, and what it
// earns. Only for more than 50 answers, so the divisor is never 0.
Rating rateAnswers(std::int16_t rightCount, std::int16_t wrongCount);

}  // namespace quorvel::quiz
