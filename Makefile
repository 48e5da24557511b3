# Ovra's front door. `make run` opens the app; `make test` runs every suite.
SHELL := /bin/bash
BUILD := build
PREFIX ?= $(HOME)/.local
JOBS ?= $(shell nproc)
WEB_SOURCES := $(shell find web packages/renderer/src packages/renderer/package.json scripts/build-settings.mjs protocol -type f \
	-not -path 'web/out/*' -not -name '*.test.ts' -not -name '*.test.tsx' 2>/dev/null)

.PHONY: all deps build web host service run test test-lint test-unit test-host test-service test-e2e format bench install clean

all: build

deps:
	@bash scripts/setup.sh

# The page's copy of the host protocol is committed (a unit test checks it);
# regenerated here whenever the protocol file changes.
web/core/hostProtocol.generated.ts: protocol/host-protocol.json protocol/generate.mjs
	node protocol/generate.mjs

web/out/index.html: $(WEB_SOURCES) web/core/hostProtocol.generated.ts package-lock.json
	npx vite build --config web/vite.config.ts --logLevel warn

# A plain-browser build of the same app, for the browser end-to-end tests.
$(BUILD)/web-browser/index.html: $(WEB_SOURCES) package-lock.json
	OVRA_PLATFORM=web npx vite build --config web/vite.config.ts --outDir ../$(BUILD)/web-browser --logLevel warn

web: deps web/out/index.html

$(BUILD)/host/build.ninja:
	mkdir -p $(BUILD)
	node scripts/build-settings.mjs > $(BUILD)/build-settings.json
	cmake -S host -B $(BUILD)/host -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DOVRA_WEB_OUT=$(CURDIR)/web/out -DOVRA_BUILD_SETTINGS=$(CURDIR)/$(BUILD)/build-settings.json \
		-DOVRA_OUTPUT_DIR=$(CURDIR)/$(BUILD)

host: web
	@$(MAKE) --no-print-directory $(BUILD)/host/build.ninja
	cmake --build $(BUILD)/host -j $(JOBS)

# The self-hostable sync and account service, its own CMake project.
$(BUILD)/service/build.ninja:
	mkdir -p $(BUILD)
	cmake -S service -B $(BUILD)/service -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DOVRA_OUTPUT_DIR=$(CURDIR)/$(BUILD)

service: deps
	@$(MAKE) --no-print-directory $(BUILD)/service/build.ninja
	cmake --build $(BUILD)/service -j $(JOBS)

build: host service $(BUILD)/web-browser/index.html

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "No display found. To run Ovra without one: xvfb-run -a $(BUILD)/ovra"; exit 1; fi
	$(BUILD)/ovra

test: build
	@$(MAKE) --no-print-directory test-lint test-host test-service test-unit test-e2e

# Layout and lint of the whole tree: Biome for TypeScript, scripts and styles,
# clang-format for C++ and C. `make format` rewrites what these refuse.
CPP_SOURCES = $(shell find host service bench -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \))

test-lint:
	npx biome ci --reporter=summary .
	@echo "clang-format --dry-run --Werror (host, service and bench C/C++ sources)"
	@clang-format --dry-run --Werror $(CPP_SOURCES)

format:
	npx biome format --write .
	clang-format -i $(CPP_SOURCES)

test-host:
	ctest --test-dir $(BUILD)/host --output-on-failure -j $(JOBS)

test-service:
	BUILD=$(BUILD) bash scripts/test-service.sh

test-unit:
	npm run --silent typecheck
	npx vitest run

test-e2e:
	bash scripts/run-e2e.sh

bench: build
	bash bench/run.sh

install: build
	bash scripts/install.sh "$(PREFIX)" "$(BUILD)/ovra"

clean:
	rm -rf $(BUILD) web/out
