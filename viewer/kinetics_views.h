#pragma once

// The entries of the atomic kinetics' results: per time step the level
// populations and ion-stage fractions of every zone (.pop) and the
// radiative heating and cooling rates against zone (.hcr); for a run with
// populations at several steps, the ion-stage fractions against time.
// Every file is read when its view is first shown.

#include "viewer/result_views.h"

// The step's populations and heating and cooling rates, those it wrote.
void AddStepKineticsEntries(const std::shared_ptr<const RunResults>& results, std::size_t step,
                            std::vector<ResultView>& entries);

// The ion-stage fractions of every zone against time, when at least two
// steps wrote populations; an entry without a view otherwise.
ResultView StageFractionsAgainstTime(const std::shared_ptr<const RunResults>& results);
