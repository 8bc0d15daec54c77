#pragma once
// Chromeo's gun: the bullet spawner his object carries and the shaping of
// its Friendly_Bullet template by the charge of each shot. Uses: base,
// objects, physics, render, ai, levelobjects (projectiles, spawner).

struct GameObject;

// Adds the gun: a manual Spawner (up to 100 bullets alive) with one bullet
// template half a unit below the shooter, on the layer behind it.
void AddChargedShotSpawner(GameObject* shooter);

// Shapes the template by charge (0 tap to 1 full: size, colour, speed, push,
// damage), names the direction in the spawner code (0 left, 1 right, 3 and 4
// upwards) and fires at the spawner's next update.
void FireChargedShot(GameObject* shooter, double charge, int direction);
