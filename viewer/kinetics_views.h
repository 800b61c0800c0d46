#pragma once

// The entries of the atomic kinetics' results: per time step the level
// populations and ion-stage fractions (.pop), each of a zone picked or
// against zone for an ion stage or element picked, and the radiative
// heating and cooling rates against zone (.hcr); for a run with
// populations at several steps, the ion-stage fractions of a zone and
// element picked against time. Every file is read when its view is first
// shown, the population files on the view's own thread; the population views
// of one step share one reading of its file. A view made again shows the
// zone, element or ion stage last picked in its entry.

#include "viewer/result_views.h"

// The step's populations and heating and cooling rates, those it wrote.
void AddStepKineticsEntries(const std::shared_ptr<const RunResults>& results, std::size_t step,
                            std::vector<ResultView>& entries);

// The ion-stage fractions against time, when at least two steps wrote
// populations; an entry without a view otherwise.
ResultView StageFractionsAgainstTime(const std::shared_ptr<const RunResults>& results);
