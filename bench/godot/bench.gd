# 282 boxes on a ground plane, 8 omni lights among them, a sun that casts shadows, and a camera
# circling slowly above, all built here. After a second to settle, counts the frames of the next
# SECONDS (the first argument after "--", default 10), prints one line and quits:
#   godot: N frames, F frames a second, frame median M ms
# A second argument, a PNG path, keeps the last frame there, to see what was drawn.
extends SceneTree

var seconds := 10.0
var picture := ""
var started := -1.0
var last := -1.0
var times := []
var camera: Camera
var clock := 0.0

func _init():
	var args := OS.get_cmdline_args()
	for i in range(args.size()):
		if args[i] == "--" and i + 1 < args.size():
			seconds = float(args[i + 1])
			if i + 2 < args.size():
				picture = args[i + 2]
	var scene := Spatial.new()
	root.add_child(scene)

	var ground := MeshInstance.new()
	var plane := PlaneMesh.new()
	plane.size = Vector2(120, 120)
	ground.mesh = plane
	ground.material_override = Material(Color(0.35, 0.37, 0.34))
	scene.add_child(ground)

	# 282 boxes: a 17 × 17 grid less the seven in the middle, of varied heights and colours.
	var cube := CubeMesh.new()
	var count := 0
	for gx in range(17):
		for gz in range(17):
			if gz == 8 and gx >= 5 and gx < 12:
				continue
			var box := MeshInstance.new()
			box.mesh = cube
			var h := 1.0 + float((gx * 7 + gz * 13) % 9)
			box.scale = Vector3(1.5, h * 0.5, 1.5)
			box.translation = Vector3((gx - 8) * 6.0, h * 0.5, (gz - 8) * 6.0)
			box.material_override = Material(Color.from_hsv(float((gx * 5 + gz * 3) % 17) / 17.0, 0.4, 0.8))
			scene.add_child(box)
			count += 1
	assert(count == 282)

	for i in range(8):
		var lamp := OmniLight.new()
		var a := TAU * float(i) / 8.0
		lamp.translation = Vector3(cos(a) * 20.0, 4.0, sin(a) * 20.0)
		lamp.omni_range = 18.0
		lamp.light_energy = 2.0
		lamp.light_color = Color(1.0, 0.85, 0.6)
		scene.add_child(lamp)

	var sun := DirectionalLight.new()
	sun.rotation_degrees = Vector3(-50, 30, 0)
	sun.shadow_enabled = true
	scene.add_child(sun)

	var environment := Environment.new()
	environment.background_mode = Environment.BG_COLOR
	environment.background_color = Color(0.55, 0.7, 0.9)
	environment.ambient_light_color = Color(0.5, 0.55, 0.6)
	var world := WorldEnvironment.new()
	world.environment = environment
	scene.add_child(world)

	camera = Camera.new()
	camera.fov = 60
	camera.far = 300
	scene.add_child(camera)
	camera.make_current()

func Material(colour: Color) -> SpatialMaterial:
	var m := SpatialMaterial.new()
	m.albedo_color = colour
	m.roughness = 0.6
	return m

func _idle(delta: float) -> bool:
	clock += delta
	camera.look_at_from_position(Vector3(cos(clock * 0.1) * 40.0, 18.0, sin(clock * 0.1) * 40.0), Vector3.ZERO, Vector3.UP)
	var now := OS.get_ticks_usec() / 1e6
	if started < 0.0:
		if clock >= 1.0:
			started = now
			last = now
		return false
	times.append((now - last) * 1000.0)
	last = now
	if now - started < seconds:
		return false
	if picture != "":
		var image := root.get_texture().get_data()
		image.flip_y()
		image.save_png(picture)
	times.sort()
	print("godot: %d frames, %.1f frames a second, frame median %.2f ms" % [times.size(), times.size() / (now - started), times[times.size() / 2]])
	quit()
	return false
