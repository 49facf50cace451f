// The blocks of a production program and the four functions the program window calls.
// Every block writes one statement or block header per line, statements ending with ";",
// because the window decides conditions and unrolls loops line by line before it runs them.
'use strict';

(function () {
  var generator = javascript.javascriptGenerator;
  var Order = javascript.Order;
  var commandColour = 20;
  var ioColour = 160;
  var axisColour = 230;

  var templateKinds = [
    ['axis stitch', 'axisStitch'],
    ['axis entities', 'axisEntities'],
    ['axis sweep', 'axisBZ'],
    ['emboss carving', 'embossCarving'],
    ['inner carving', 'vadodIzuzido'],
  ];
  var axisChoices = [['0', '0'], ['1', '1'], ['2', '2'], ['3', '3'], ['4', '4']];
  var moveChoices = [['absolute', '1'], ['relative', '0']];

  Blockly.defineBlocksWithJsonArray([
    {
      type: 'vx_init',
      message0: 'init %1 %2',
      args0: [{ type: 'input_dummy' }, { type: 'input_statement', name: 'DO' }],
      colour: commandColour,
      tooltip: 'Runs on Init, and after opening when automatic initialization is on.',
    },
    {
      type: 'vx_mark_file',
      message0: 'mark file %1',
      args0: [{ type: 'field_input', name: 'FILE', text: '/path/drawing.vxq' }],
      previousStatement: null,
      nextStatement: null,
      colour: commandColour,
      tooltip: 'Opens a drawing and marks it.',
    },
    {
      type: 'vx_template',
      message0: 'run template %1 %2',
      args0: [
        { type: 'field_dropdown', name: 'KIND', options: templateKinds },
        { type: 'field_input', name: 'FILE', text: '/path/template' },
      ],
      previousStatement: null,
      nextStatement: null,
      colour: commandColour,
    },
    {
      type: 'vx_write_io',
      message0: 'set output %1 to %2 for %3 ms',
      args0: [
        { type: 'field_number', name: 'OUTPUT', value: 0, min: 0, max: 65535, precision: 1 },
        { type: 'field_dropdown', name: 'LEVEL', options: [['high', '1'], ['low', '0']] },
        { type: 'field_number', name: 'TIME', value: 100, min: -1, precision: 1 },
      ],
      previousStatement: null,
      nextStatement: null,
      colour: ioColour,
    },
    {
      type: 'vx_read_io',
      message0: 'input %1 turns %2',
      args0: [
        { type: 'field_number', name: 'INPUT', value: 0, min: 0, max: 65535, precision: 1 },
        { type: 'field_dropdown', name: 'LEVEL', options: [['high', '1'], ['low', '0']] },
      ],
      output: 'Boolean',
      colour: ioColour,
      tooltip: 'In an if block: waits for the input to change to this level, then runs the body.',
    },
    {
      type: 'vx_axis_one',
      message0: 'move axis %1 %2 to %3',
      args0: [
        { type: 'field_dropdown', name: 'AXIS', options: axisChoices },
        { type: 'field_dropdown', name: 'FLAG', options: moveChoices },
        { type: 'field_number', name: 'POSITION', value: 0 },
      ],
      previousStatement: null,
      nextStatement: null,
      colour: axisColour,
    },
    {
      type: 'vx_axis_xy',
      message0: 'move X Y %1 to x %2 y %3',
      args0: [
        { type: 'field_dropdown', name: 'FLAG', options: moveChoices },
        { type: 'field_number', name: 'X', value: 0 },
        { type: 'field_number', name: 'Y', value: 0 },
      ],
      previousStatement: null,
      nextStatement: null,
      colour: axisColour,
    },
    {
      type: 'vx_zero',
      message0: 'home the axis %1 %2',
      args0: [
        { type: 'field_dropdown', name: 'DIRECTION', options: [['negative', '0'], ['positive', '1']] },
        { type: 'field_dropdown', name: 'KIND', options: [['to the limit', '-1'], ['to the origin', '0']] },
      ],
      previousStatement: null,
      nextStatement: null,
      colour: axisColour,
    },
  ]);

  function numberText(block, name) {
    return String(Number(block.getFieldValue(name)));
  }

  // A value block left lying on the workspace is no statement: a stray input block would
  // otherwise wait for its input at run time.
  generator.scrubNakedValue = function () {
    return '';
  };

  generator.forBlock['vx_init'] = function (block, gen) {
    return 'markInit[\n' + gen.statementToCode(block, 'DO') + ']\n';
  };
  generator.forBlock['vx_mark_file'] = function (block) {
    return "markFile('" + block.getFieldValue('FILE') + "');\n";
  };
  generator.forBlock['vx_template'] = function (block) {
    return block.getFieldValue('KIND') + "('" + block.getFieldValue('FILE') + "');\n";
  };
  generator.forBlock['vx_write_io'] = function (block) {
    return 'writeIO(' + numberText(block, 'OUTPUT') + ',' + block.getFieldValue('LEVEL') + ',' +
        numberText(block, 'TIME') + ');\n';
  };
  generator.forBlock['vx_read_io'] = function (block) {
    return ['readIO(' + numberText(block, 'INPUT') + ',' + block.getFieldValue('LEVEL') + ')',
            Order.FUNCTION_CALL];
  };
  generator.forBlock['vx_axis_one'] = function (block) {
    return 'axisOne(' + block.getFieldValue('AXIS') + ',' + block.getFieldValue('FLAG') + ',' +
        numberText(block, 'POSITION') + ');\n';
  };
  generator.forBlock['vx_axis_xy'] = function (block) {
    return 'axisXY(' + block.getFieldValue('FLAG') + ',' + numberText(block, 'X') + ',' +
        numberText(block, 'Y') + ');\n';
  };
  generator.forBlock['vx_zero'] = function (block) {
    return 'zero(' + block.getFieldValue('DIRECTION') + ',' + block.getFieldValue('KIND') + ');\n';
  };

  var toolbox = {
    kind: 'categoryToolbox',
    contents: [
      { kind: 'category', name: 'Program', colour: String(commandColour), contents: [
        { kind: 'block', type: 'vx_init' },
        { kind: 'block', type: 'vx_mark_file' },
        { kind: 'block', type: 'vx_template' },
      ] },
      { kind: 'category', name: 'Ports', colour: String(ioColour), contents: [
        { kind: 'block', type: 'vx_write_io' },
        { kind: 'block', type: 'controls_if', inputs: { IF0: { block: { type: 'vx_read_io' } } } },
        { kind: 'block', type: 'vx_read_io' },
      ] },
      { kind: 'category', name: 'Axes', colour: String(axisColour), contents: [
        { kind: 'block', type: 'vx_axis_one' },
        { kind: 'block', type: 'vx_axis_xy' },
        { kind: 'block', type: 'vx_zero' },
      ] },
      { kind: 'category', name: 'Logic', categorystyle: 'logic_category', contents: [
        { kind: 'block', type: 'controls_if' },
        { kind: 'block', type: 'logic_compare' },
        { kind: 'block', type: 'logic_operation' },
        { kind: 'block', type: 'logic_negate' },
        { kind: 'block', type: 'logic_boolean' },
        { kind: 'block', type: 'math_number' },
      ] },
      { kind: 'category', name: 'Loops', categorystyle: 'loop_category', contents: [
        { kind: 'block', type: 'controls_repeat_ext',
          inputs: { TIMES: { shadow: { type: 'math_number', fields: { NUM: 2 } } } } },
      ] },
    ],
  };

  var workspace = null;

  window.vxStartWorkspace = function (element) {
    workspace = Blockly.inject(element, {
      toolbox: toolbox,
      media: 'blockly/media/',
      sounds: false,
      trashcan: true,
      zoom: { controls: true, wheel: true },
      grid: { spacing: 20, length: 3, colour: '#ddd', snap: true },
    });
  };

  // An empty or unreadable text leaves an empty workspace.
  window.loadWorkspace = function (text) {
    workspace.clear();
    if (!text)
      return;
    try {
      Blockly.serialization.workspaces.load(JSON.parse(text), workspace);
    } catch (e) {
      workspace.clear();
    }
  };

  window.saveWorkspace = function () {
    return JSON.stringify(Blockly.serialization.workspaces.save(workspace));
  };

  window.executeCode = function () {
    return generator.workspaceToCode(workspace);
  };

  window.discardBlocks = function () {
    workspace.clear();
  };
})();
