#pragma once
// One hand-written template per ParticleType: where a new particle appears,
// what it looks like and how it moves. Every rand() draw is a fresh one from
// the C library generator, so a seeded run reproduces the same particles.
// Uses: base, physics, render.

#include "render/ParticleEmitter.h"

// Brings the slot to life (Age 0, Alive) and applies the emitter's template
// with the source's position, rotation and scale.
void SpawnParticle(Particle& slot, const ParticleEmitterData& emitter, const ParticleSource& source);
