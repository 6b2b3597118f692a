-- Demo content of the main server pair (127.0.0.1,25159 in the demo).
DELETE FROM alltype; DELETE FROM timu; DELETE FROM conf;
INSERT INTO conf (ver, adminlist, allonoff, offwhy, offtime) VALUES ('2026.12', '演示编辑|校对员', 1, '', '');
INSERT INTO alltype (mantype, username, stime, buypass, download, openok, buyp, candownload) VALUES
  ('初中物理', '演示编辑', '2026-11-02 09:00:00', 'quelvo', 0, '1', 0, 1),
  ('高中数学', '演示编辑', '2026-11-20 14:30:00', 'quelvo', 0, '1', 0, 1),
  ('电工基础', '校对员', '2026-12-01 10:15:00', 'quelvo', 0, '1', 0, 1);
INSERT INTO timu (id2, mantype, QUESTION, Qtype, nandu, SA, SB, SC, SD, answer, why0, adder, stime) VALUES
  (1, '初中物理', '下列物体中，属于导体的是（ ）', '单选题', '1', '塑料尺', '铜钥匙', '玻璃杯', '橡皮', 'B', '金属容易导电。', '演示编辑', '2026-11-02 09:05:00'),
  (2, '初中物理', '光在真空中的传播速度约为（ ）', '单选题', '1', '3×10^8 m/s', '340 m/s', '3×10^5 m/s', '1500 m/s', 'A', '', '演示编辑', '2026-11-02 09:07:00'),
  (1, '初中物理', '下列现象中属于光的折射的是（ ）', '多选题', '2', '筷子在水中"折断"', '平面镜成像', '海市蜃楼', '小孔成像', 'AC', '', '演示编辑', '2026-11-03 08:00:00'),
  (1, '高中数学', '函数 y = x² 的图像关于 y 轴对称。', '判断题', '1', '正确', '错误', NULL, NULL, 'A', '', '演示编辑', '2026-11-20 14:40:00'),
  (1, '电工基础', '三个 10 Ω 的电阻并联，总电阻为多少？', '应用题', '2', NULL, NULL, NULL, NULL, '任意', '1/R = 3/10，R ≈ 3.33 Ω', '校对员', '2026-12-01 10:20:00');
